#pragma once
// Where a command's PROGRAM comes from: a turtle file (FILE), the text of
// --expr, or lifer N of a population file (POP.lpf --lifer N).

#include "cli/args.h"
#include "programs/expr_node.h"

#include <optional>
#include <span>
#include <string>

inline constexpr OptionSpec kProgramOptions[] = {{"--expr"}, {"--lifer"}};

// Takes the program's source out of the arguments: exactly one FILE, or
// --expr and no FILE; --lifer only with a FILE. False with a usage problem.
struct ProgramSource {
    enum Kind { TurtleFile, Expression, PopulationLifer } kind;
    std::string text; // the path, or the expression
    int lifer;
};
bool program_source(const ParsedArgs& args, ProgramSource* source, std::string* problem);

// parse_command_args for a command that takes a PROGRAM: the command's own
// options and kProgramOptions, then the program's source, whose problems are
// usage errors too.
std::optional<int> parse_program_command_args(const char* command, const char* help, int argc,
                                              char** argv, std::span<const OptionSpec> options,
                                              ParsedArgs* args, ProgramSource* source);

// The program, or null after a one-line message that
// names the file (the reader has logged its own diagnostics by then).
ExprTree read_program(const ProgramSource& source);
