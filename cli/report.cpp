/*
 * Prints one line on standard error and returns the matching exit code, so that a caller can
 * report and leave in one statement.
 */
#include "cli/report.h"

#include <cstdio>

int usage_error(const char* command, const std::string& problem) {
    std::fprintf(stderr, "zorvane-cli %s: %s (see 'zorvane-cli %s --help')\n", command,
                 problem.c_str(), command);
    return kExitUsage;
}

int input_error(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "zorvane-cli: %s: %s\n", file.c_str(), reason.c_str());
    return kExitBadInput;
}
