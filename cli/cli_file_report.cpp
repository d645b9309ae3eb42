/*
 * Prints the last alert kept by the report on standard error.
 */
#include "cli/cli_file_report.h"

#include "cli/report.h"

#include <cstdio>

int save_failed(const CliFileReport& report) {
    std::fprintf(stderr, "zorvane-cli: %s\n", report.last_alert.c_str());
    return kExitBadInput;
}
