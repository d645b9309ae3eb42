#pragma once
// --help and --version of the desktop program, answered on standard output
// without a display, so that they work from any terminal or script.

#include <optional>

// The exit code when argv asks for help or the version (after printing it),
// nothing when the program should start.
std::optional<int> answer_info_option(int argc, char** argv);
