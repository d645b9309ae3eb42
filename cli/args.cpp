#include "cli/args.h"

#include <cstring>

std::optional<std::string> ParsedArgs::get(const std::string& name) const {
    auto found = values.find(name);
    if (found == values.end()) {
        return std::nullopt;
    }
    return found->second;
}

static const OptionSpec* find_option(std::span<const OptionSpec> options, const std::string& name) {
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
        if (word == "--help" || word == "-h") {
            parsed->help = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const OptionSpec* option = find_option(options, name);
        if (option == nullptr) {
            *error = "unknown option '" + name + "'";
            return false;
        }
        if (parsed->has(name)) {
            *error = "option '" + name + "' given twice";
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            if (!option->takes_value) {
                *error = "option '" + name + "' takes no value";
                return false;
            }
            value = word.substr(equals + 1);
        } else if (option->takes_value) {
            if (i + 1 >= argc) {
                *error = "option '" + name + "' needs a value";
                return false;
            }
            value = argv[++i];
        }
        parsed->values[name] = value;
    }
    return true;
}
