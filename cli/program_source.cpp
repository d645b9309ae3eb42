#include "cli/program_source.h"

#include "cli/command_args.h"
#include "cli/input_files.h"
#include "cli/numbers.h"
#include "cli/report.h"
#include "programs/reader.h"

#include <vector>

namespace {

std::vector<OptionSpec> with_program_options(std::span<const OptionSpec> options) {
    std::vector<OptionSpec> all(options.begin(), options.end());
    all.insert(all.end(), std::begin(kProgramOptions), std::end(kProgramOptions));
    return all;
}

} // namespace

bool program_source(const ParsedArgs& args, ProgramSource* source, std::string* problem) {
    const std::size_t files = args.positionals.size();
    if (const auto expression = args.get("--expr")) {
        if (files != 0 || args.has("--lifer")) {
            *problem = "give either a FILE or --expr, not both";
            return false;
        }
        *source = {ProgramSource::Expression, *expression, 0};
        return true;
    }
    if (files != 1) {
        *problem = files == 0 ? "no PROGRAM given" : "more than one PROGRAM given";
        return false;
    }
    const auto lifer = args.get("--lifer");
    if (!lifer) {
        *source = {ProgramSource::TurtleFile, args.positionals[0], 0};
        return true;
    }
    std::int64_t index = 0;
    if (!parse_integer(*lifer, 0, INT32_MAX, &index)) {
        *problem = "--lifer takes a lifer's index from 0, not '" + *lifer + "'";
        return false;
    }
    *source = {ProgramSource::PopulationLifer, args.positionals[0], static_cast<int>(index)};
    return true;
}

static ExprTree read_lifer(const std::string& path, int index) {
    int loaded = 0;
    PopulationPtr pop = read_population_file(path, &loaded);
    if (!pop) {
        return nullptr;
    }
    if (index >= loaded) {
        input_error(path, "no lifer " + std::to_string(index) + " (the file holds " +
                              std::to_string(loaded) + (loaded == 1 ? " program)" : " programs)"));
        return nullptr;
    }
    return take_lifer_program(&pop->lifers[index]);
}

std::optional<int> parse_program_command_args(const char* command, const char* help, int argc,
                                              char** argv, std::span<const OptionSpec> options,
                                              ParsedArgs* args, ProgramSource* source) {
    if (const auto done =
            parse_command_args(command, help, argc, argv, with_program_options(options), args)) {
        return done;
    }
    std::string problem;
    if (!program_source(*args, source, &problem)) {
        return usage_error(command, problem);
    }
    return std::nullopt;
}

ExprTree read_program(const ProgramSource& source) {
    switch (source.kind) {
    case ProgramSource::TurtleFile:
        return read_turtle_file(source.text);
    case ProgramSource::PopulationLifer:
        return read_lifer(source.text, source.lifer);
    case ProgramSource::Expression:
        break;
    }
    ExprTree program = parse_expr(source.text.c_str());
    if (program == nullptr) {
        input_error("--expr", "no program in the text");
    }
    return program;
}
