#pragma once
// Session files (.zvs) as the tool's inputs: opened read-only, a generation
// chosen with --generation, its newest state read back. Every failure
// prints one line naming the file and the reason.

#include "cli/args.h"
#include "cli/input_files.h"
#include "journal/session_file.h"

#include <memory>
#include <optional>
#include <string>

inline constexpr OptionSpec kGenerationOption{"--generation"};

bool is_session_path(const std::string& path);

// Null after the message.
std::unique_ptr<SessionFile> open_session_input(const std::string& path);

// A command that reads one session takes exactly one RUN.zvs: the usage
// error's exit code when it was given none or more; nullopt when it is there.
std::optional<int> one_session_argument(const char* command, const ParsedArgs& args);

// --generation G as a whole number; nullopt when absent. False with a usage
// problem.
bool generation_option(const ParsedArgs& args, std::optional<int>* generation,
                       std::string* problem);

// The newest state of the generation (the session's newest generation when
// none is given); nullopt after the message.
std::optional<StateRecord> read_session_state(SessionFile& session, std::optional<int> generation);

// The state's lifers as a population of the session's settings (one lifer
// for each the state holds); null after the message.
PopulationPtr session_population(SessionFile& session, const StateRecord& state);
