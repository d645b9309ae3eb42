/*
 * Parses a command's arguments and settles its early endings; a usage fault is handled before
 * help, so a bad option beside --help is still an error.
 */
#include "cli/command_args.h"

#include "cli/report.h"

#include <cstdio>
#include <string>

std::optional<int> parse_command_args(const char* command, const char* help, int argc, char** argv,
                                      std::span<const OptionSpec> options, ParsedArgs* args) {
    std::string problem;
    if (!parse_args(argc, argv, options, args, &problem)) {
        return usage_error(command, problem);
    }
    if (args->help) {
        std::fputs(help, stdout);
        return kExitOk;
    }
    return std::nullopt;
}
