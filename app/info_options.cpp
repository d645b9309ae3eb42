/*
 * Scans the arguments from left to right for a request that text alone can answer, prints that
 * text and returns exit code 0. Without such a request it prints nothing and returns an empty
 * optional.
 */
#include "app/info_options.h"

#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] = "Usage: zorvane [OPTION] [FILE...]\n"
                     "\n"
                     "Breed turtle pictures by genetic programming: opens the main window, from\n"
                     "which File > New Population starts a population. Each FILE opens as well:\n"
                     "a population file (*.lpf) as a population window, any other file as a\n"
                     "turtle program in an editor.\n"
                     "\n"
                     "Options:\n"
                     "  -h, --help    print this help and exit\n"
                     "  --version     print the version and exit\n"
                     "\n"
                     "Qt's own options, such as -platform NAME, apply as well. The error log\n"
                     "goes to stderr.txt in the folder the program starts from.\n";

} // namespace

std::optional<int> answer_info_option(int argc, char** argv) {
    // Starts past the program's own name. The first match decides, so "--version --help" prints
    // the version alone.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // The macro must be a string literal, as it is joined to the name at compile time;
            // puts adds the newline that kHelp carries itself.
            std::puts("zorvane " ZORVANE_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}
