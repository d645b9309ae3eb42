/*
 * Sorts a command line into positional words and named values. parse_args goes through the words
 * once, looks up each option with known_option and stores its value under the dashed name that get
 * later asks for. It stops at the first fault, which can leave ParsedArgs partly filled.
 */
#include "cli/args.h"

#include <cstring>

std::optional<std::string> ParsedArgs::get(const std::string& name) const {
    auto found = values.find(name);
    if (found == values.end()) {
        return std::nullopt;
    }
    return found->second;
}

static const OptionSpec* known_option(std::span<const OptionSpec> options,
                                      const std::string& name) {
    for (const OptionSpec& option : options) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

bool parse_args(int argc, char** argv, std::span<const OptionSpec> options, ParsedArgs* parsed,
                std::string* error) {
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (options_ended || word.size() < 2 || word[0] != '-') {
            parsed->positionals.push_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        // Parsing goes on after --help, so a fault in a later word still fails.
        if (word == "--help" || word == "-h") {
            parsed->help = true;
            continue;
        }
        // Only the first '=' splits: "--expr=a=b" gives the value "a=b". Without one, substr takes
        // the whole word.
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const OptionSpec* option = known_option(options, name);
        if (!option) {
            *error = "unknown option '" + name + "'";
            return false;
        }
        if (parsed->has(name)) {
            *error = "option '" + name + "' given twice";
            return false;
        }
        std::string value;
        if (!option->takes_value) {
            if (equals != std::string::npos) {
                *error = "option '" + name + "' takes no value";
                return false;
            }
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next word is taken even if it starts with a dash, so "--hold -1" gives "-1".
            value = argv[++i];
        } else {
            *error = "option '" + name + "' needs a value";
            return false;
        }
        parsed->values[name] = value;
    }
    return true;
}
