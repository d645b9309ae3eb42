#pragma once
// Where a command's PROGRAM comes from: a turtle file (FILE), the text of
// --expr, lifer N of a population file (POP.lpf --lifer N), or lifer N of a
// session's generation (RUN.zvs [--generation G] --lifer N). Commands that
// take every lifer of a population also take POP.lpf or RUN.zvs alone.

#include "cli/args.h"
#include "cli/input_files.h"
#include "journal/session_records.h"
#include "programs/tree.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr OptionSpec kProgramOptions[] = {{"--expr"}, {"--lifer"}, {"--generation"}};

// Takes the program's source out of the arguments: exactly one FILE, or
// --expr and no FILE; --lifer only with a FILE, --generation only with a
// session. False with a usage problem.
struct ProgramSource {
    enum Kind { TurtleFile, Expression, PopulationLifer, WholePopulation } kind;
    std::string text; // the path, or the expression
    int lifer;
    std::optional<int> generation; // of a session; its newest when absent
};
bool program_source(const ParsedArgs& args, bool whole_population, ProgramSource* source,
                    std::string* problem);

// parse_command_args for a command that takes a PROGRAM: the command's own
// options and kProgramOptions, then the program's source, whose problems are
// usage errors too. With whole_population, a population file or session
// without --lifer stands for all its lifers.
std::optional<int> parse_program_command_args(const char* command, const char* help, int argc,
                                              char** argv, std::span<const OptionSpec> options,
                                              ParsedArgs* args, ProgramSource* source,
                                              bool whole_population = false);

// The program, or null after a one-line message that
// names the file (the reader has logged its own diagnostics by then).
Tree read_program(const ProgramSource& source);

// Every lifer of a WholePopulation source, in index order, each with its
// program (lifers without one are left out); the population owns the
// programs. For a session, *settings gets its settings. False after the
// message.
struct SourceLifer {
    int index;
    const Tree& program;
};
bool read_population_source(const ProgramSource& source, PopulationPtr* pop,
                            std::vector<SourceLifer>* lifers,
                            std::optional<SessionSettings>* settings);
