#pragma once
// The command line of one command: positional words and options, each of
// which takes a value, given as "--name value" or "--name=value", unless it
// is a flag, given alone. "--" ends the options; --help (or -h) asks for the
// command's help.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct OptionSpec {
    const char* name; // with its dashes: "--max-steps", "-o"
    bool takes_value = true;
};

struct ParsedArgs {
    std::vector<std::string> positionals;
    std::map<std::string, std::string> values; // option name -> value
    bool help = false;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    std::optional<std::string> get(const std::string& name) const;
};

// argv[0] is the command's own name and is skipped. On a usage fault returns
// false with a one-line description in *error.
bool parse_args(int argc, char** argv, std::span<const OptionSpec> options, ParsedArgs* parsed,
                std::string* error);
