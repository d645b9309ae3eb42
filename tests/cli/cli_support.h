#pragma once
// Running the built zorvane-cli as a child process, and the files around it.

#include "tests/support/scratch_dir.h"

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

struct CliResult {
    int exit_code; // -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// Runs zorvane-cli with these arguments in folder `cwd`, standard input
// empty and no display in its environment; stdout_path, when given, receives
// standard output instead.
CliResult run_cli(const std::vector<std::string>& args, const std::string& cwd,
                  const std::string& stdout_path = "");

// Runs zorvane-cli with its standard error on a terminal (a pseudo-terminal
// that the test reads); the result's err holds what the terminal showed.
CliResult run_cli_on_terminal(const std::vector<std::string>& args, const std::string& cwd);

// Starts zorvane-cli in the background, as run_cli does but with its output
// dropped, and its errors too unless err_path names a file for them; the
// caller waits for (or kills) the returned child.
pid_t start_cli(const std::vector<std::string>& args, const std::string& cwd,
                const std::string& err_path = "/dev/null");

std::vector<std::string> split_lines(const std::string& text); // at LF, none empty at the end

// The members of a flat one-line JSON object, each as its raw text (strings
// keep their quotes, arrays their brackets), in order.
std::vector<std::pair<std::string, std::string>> json_members(const std::string& json);
std::map<std::string, std::string> json_map(const std::string& json);
