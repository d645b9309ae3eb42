/*
 * Decides where a command's program comes from, then reads it. parse_program_command_args parses
 * the options and lets program_source sort them into a ProgramSource, without opening a file.
 * read_program later turns that into a single tree, and read_population_source into a population
 * with a list of the lifers that hold programs. Both choose between session and population file by
 * asking is_session_path about the path again, so the source need not record which it is.
 */
#include "cli/program_source.h"

#include "cli/command_args.h"
#include "cli/input_files.h"
#include "cli/numbers.h"
#include "cli/report.h"
#include "cli/session_input.h"
#include "programs/reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::vector<OptionSpec> with_program_options(std::span<const OptionSpec> options) {
    std::vector<OptionSpec> all(options.begin(), options.end());
    all.insert(all.end(), std::begin(kProgramOptions), std::end(kProgramOptions));
    return all;
}

// The match is case-sensitive, and a path that is nothing but the extension does not count.
bool has_extension(const std::string& path, const char* extension) {
    const std::size_t size = std::strlen(extension);
    return path.size() > size && path.compare(path.size() - size, size, extension) == 0;
}

} // namespace

bool program_source(const ParsedArgs& args, bool whole_population, ProgramSource* source,
                    std::string* problem) {
    const std::size_t files = args.positionals.size();
    // An expression excludes a file and the two options that select within one, so this case is
    // settled before the positionals are judged.
    if (const auto expression = args.get("--expr")) {
        if (files != 0 || args.has("--lifer") || args.has("--generation")) {
            *problem = "give either a FILE or --expr, not both";
            return false;
        }
        *source = {ProgramSource::Expression, *expression, 0, std::nullopt};
        return true;
    }
    if (files != 1) {
        *problem = files == 0 ? "no PROGRAM given" : "more than one PROGRAM given";
        return false;
    }
    const std::string& path = args.positionals[0];
    const bool session = is_session_path(path);
    std::optional<int> generation;
    // Tested before the option's value is parsed, so a population file gets this message even when
    // the number is malformed too.
    if (args.has("--generation") && !session) {
        *problem = "--generation goes with a session file (RUN.zvs)";
        return false;
    }
    if (!generation_option(args, &generation, problem)) {
        return false;
    }
    const auto lifer = args.get("--lifer");
    if (!lifer) {
        // Without --lifer a path means all lifers only if the command allows it and the file can
        // hold several. Otherwise a session is refused, and any other path is taken as a turtle
        // file, even one ending in .lpf.
        const bool whole = whole_population && (session || has_extension(path, ".lpf"));
        if (session && !whole) {
            *problem = "a session file needs --lifer N";
            return false;
        }
        *source = {whole ? ProgramSource::WholePopulation : ProgramSource::TurtleFile, path, 0,
                   generation};
        return true;
    }
    std::int64_t index = 0;
    if (!parse_integer(*lifer, 0, INT32_MAX, &index)) {
        *problem = "--lifer takes a lifer's index from 0, not '" + *lifer + "'";
        return false;
    }
    *source = {ProgramSource::PopulationLifer, path, static_cast<int>(index), generation};
    return true;
}

namespace {

// Returns the null tree, so callers can report and fail in one statement.
Tree no_lifer(const std::string& path, int index, int held) {
    input_error(path, "no lifer " + std::to_string(index) + " (the file holds " +
                          std::to_string(held) + (held == 1 ? " program)" : " programs)"));
    return {};
}

// Only the one lifer's text is read into a tree.
Tree read_session_lifer(const std::string& path, std::optional<int> generation, int index) {
    const auto session = open_session_input(path);
    if (!session) {
        return {};
    }
    const auto state = read_session_state(*session, generation);
    if (!state) {
        return {};
    }
    // The index was only checked against the range of int so far; this is the first point where
    // the generation's size is known.
    if (index >= static_cast<int>(state->lifers.size())) {
        return no_lifer(path, index, static_cast<int>(state->lifers.size()));
    }
    const LiferRecord& lifer = state->lifers[static_cast<std::size_t>(index)];
    // A lifer with no text and a text that yields no tree both end as a null tree and share the
    // message below.
    Tree program = lifer.program ? parse_expr(lifer.program->c_str()) : Tree();
    if (!program) {
        input_error(path, "generation " + std::to_string(state->generation) + ": lifer " +
                              std::to_string(index) + " holds no program");
    }
    return program;
}

// Reads no further than the lifer.
Tree read_lifer(const std::string& path, int index) {
    int loaded = 0;
    // Lifer 4 needs the first five programs. The sum is made in 64 bits because index may be
    // INT32_MAX, where adding one to an int would overflow.
    PopulationPtr pop = read_population_file(
        path, &loaded,
        static_cast<int>(std::min<std::int64_t>(std::int64_t{index} + 1, INT32_MAX)));
    if (!pop) {
        return {};
    }
    // Programs fill the population from the front, so loaded is the first index without one.
    // Falling short of the limit also means the file was read to its end, so the message gives its
    // full count.
    if (index >= loaded) {
        return no_lifer(path, index, loaded);
    }
    // The tree is moved out because the population is destroyed on return.
    return std::move(pop->lifers[index].program);
}

} // namespace

std::optional<int> parse_program_command_args(const char* command, const char* help, int argc,
                                              char** argv, std::span<const OptionSpec> options,
                                              ParsedArgs* args, ProgramSource* source,
                                              bool whole_population) {
    if (const auto done =
            parse_command_args(command, help, argc, argv, with_program_options(options), args)) {
        return done;
    }
    std::string problem;
    // Problems are collected as text and reported here, where the command's name is known.
    if (!program_source(*args, whole_population, source, &problem)) {
        return usage_error(command, problem);
    }
    return std::nullopt;
}

Tree read_program(const ProgramSource& source) {
    switch (source.kind) {
    case ProgramSource::TurtleFile:
        return read_turtle_file(source.text);
    case ProgramSource::PopulationLifer:
        return is_session_path(source.text)
                   ? read_session_lifer(source.text, source.generation, source.lifer)
                   : read_lifer(source.text, source.lifer);
    // An expression has no file to read, so it leaves the switch for the parse below.
    case ProgramSource::Expression:
    case ProgramSource::WholePopulation:
        break;
    }
    Tree program = parse_expr(source.text.c_str());
    if (!program) {
        input_error("--expr", "no program in the text");
    }
    return program;
}

// *settings is written only for a session; with a population file it keeps what the caller put
// there. New entries are appended to *lifers, which is not cleared first.
bool read_population_source(const ProgramSource& source, PopulationPtr* pop,
                            std::vector<SourceLifer>* lifers,
                            std::optional<SessionSettings>* settings) {
    int held = 0;
    if (is_session_path(source.text)) {
        const auto session = open_session_input(source.text);
        if (!session) {
            return false;
        }
        const auto state = read_session_state(*session, source.generation);
        if (!state) {
            return false;
        }
        *pop = session_population(*session, *state);
        *settings = session->reader().settings();
        // A session's population may have gaps, so every slot is visited; for a file, held counts
        // just the filled slots at the front.
        held = *pop ? (*pop)->params.pop_size : 0;
    } else {
        *pop = read_population_file(source.text, &held);
    }
    if (!*pop) {
        return false;
    }
    for (int i = 0; i < held; ++i) {
        if (const Tree& program = (*pop)->lifers[i].program) {
            // The entry refers to the tree inside *pop, so the population must outlive the list.
            // The index stays the lifer's own: if only lifers 0 and 2 hold programs, the entries
            // carry 0 and 2.
            lifers->push_back({i, program});
        }
    }
    return true;
}
