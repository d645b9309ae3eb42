#pragma once
// Where a command's PROGRAM comes from: a turtle file (FILE), the text of
// --expr, or lifer N of a population file (POP.lpf --lifer N).

#include "cli/args.h"
#include "programs/expr_node.h"

#include <span>
#include <string>
#include <vector>

inline constexpr OptionSpec kProgramOptions[] = {{"--expr"}, {"--lifer"}};

// The command's own options followed by kProgramOptions.
std::vector<OptionSpec> with_program_options(std::span<const OptionSpec> options);

// Takes the program's source out of the arguments: exactly one FILE, or
// --expr and no FILE; --lifer only with a FILE. False with a usage problem.
struct ProgramSource {
    enum Kind { TurtleFile, Expression, PopulationLifer } kind;
    std::string text; // the path, or the expression
    int lifer;
};
bool program_source(const ParsedArgs& args, ProgramSource* source, std::string* problem);

// The program, owned by the caller, or null after a one-line message that
// names the file (the reader has logged its own diagnostics by then).
ExprNode* read_program(const ProgramSource& source);
