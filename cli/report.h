#pragma once
// Exit codes and the tool's own one-line messages on standard error. The
// reader's and interpreter's diagnostics go to the error log unchanged.

#include <string>

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

// "zorvane-cli COMMAND: PROBLEM (see 'zorvane-cli COMMAND --help')"; returns kExitUsage.
int usage_error(const char* command, const std::string& problem);

// "zorvane-cli: FILE: REASON"; returns kExitBadInput.
int input_error(const std::string& file, const std::string& reason);
