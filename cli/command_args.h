#pragma once
// The start that every command shares: its arguments parsed, --help
// answered and a usage fault reported.

#include "cli/args.h"

#include <optional>
#include <span>

// The exit code when the command is done by then (its help printed on
// standard output, or a usage error on standard error); else nothing, and
// *args holds the command line.
std::optional<int> parse_command_args(const char* command, const char* help, int argc, char** argv,
                                      std::span<const OptionSpec> options, ParsedArgs* args);
