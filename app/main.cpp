#include "ui/shell.h"

int main(int argc, char** argv) {
    return zorvane::ZorvaneMain(argc, argv);
}
