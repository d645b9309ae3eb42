#include "app/info_options.h"
#include "ui/shell.h"

int main(int argc, char** argv) {
    // Answered before any window, log file or display is touched.
    if (const auto answered = answer_info_option(argc, argv)) {
        return *answered;
    }
    return zorvane::ZorvaneMain(argc, argv);
}
