/*
 * Runs the command-line tool as a child process for the tests and takes its output apart. Each
 * runner builds a list of file actions that set up the child's standard streams and then its
 * folder, and hands it to one spawn helper, which uses the list up. Two runners collect output and
 * wait for the exit code; the background one returns the process id and leaves the waiting to its
 * caller. A failed start travels as process id 0, which becomes exit code -1.
 */
#include "cli_support.h"

#include "tests/support/tool_run.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The test's environment without anything that would give Qt a display, so
// that every run shows the tool needs none.
std::vector<char*> headless_environment() {
    std::vector<char*> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") &&
            !text.starts_with("QT_QPA_PLATFORM=")) {
            env.push_back(*entry);
        }
    }
    // posix_spawn finds the end of the list by this null. The other entries still point into
    // environ, so nothing here is to be freed.
    env.push_back(nullptr);
    return env;
}

// Starts zorvane-cli with the file actions (which it destroys); 0 on failure.
pid_t spawn_cli(const std::vector<std::string>& args, posix_spawn_file_actions_t* actions) {
    std::vector<std::string> words{ZORVANE_CLI_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = spawn_arguments(words);
    pid_t pid = 0;
    // The temporary environment vector lives until the end of this full expression, which is as
    // long as posix_spawn needs it.
    const int spawned =
        posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), headless_environment().data());
    posix_spawn_file_actions_destroy(actions);
    EXPECT_EQ(spawned, 0) << "could not start " << argv[0];
    return spawned == 0 ? pid : 0;
}

// The exit code of a finished child, or -1 when it did not exit normally.
int exit_code_of(pid_t pid) {
    int status = 0;
    // The test for 0 comes first because waitpid(0) would wait for any child in the test's own
    // process group. A child ended by a signal fails WIFEXITED and gives -1 too.
    if (pid == 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

CliResult run_cli(const std::vector<std::string>& args, const std::string& cwd,
                  const std::string& stdout_path) {
    const std::string out_path = stdout_path.empty() ? cwd + "/.cli-stdout" : stdout_path;
    const std::string err_path = cwd + "/.cli-stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order they were added, so a relative stdout_path is opened from the
    // test's folder, not from cwd.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // Braced initialisers are evaluated left to right: the child has been waited for before its
    // errors are read.
    CliResult result{exit_code_of(spawn_cli(args, &actions)), "", read_file(err_path)};
    // A file the caller named is neither read back nor removed. The runner's own two files go, so
    // a test can check that the tool left its folder empty.
    if (stdout_path.empty()) {
        result.out = read_file(out_path);
        std::remove(out_path.c_str());
    }
    std::remove(err_path.c_str());
    return result;
}

pid_t start_cli(const std::vector<std::string>& args, const std::string& cwd,
                const std::string& err_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // No wait here. The caller must check for 0 before kill or waitpid, since both take 0 to mean
    // the caller's whole process group.
    return spawn_cli(args, &actions);
}

CliResult run_cli_on_terminal(const std::vector<std::string>& args, const std::string& cwd) {
    int terminal = -1;
    int child_side = -1;
    if (openpty(&terminal, &child_side, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty failed";
        return {-1, "", ""};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, child_side, 2);
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    const pid_t pid = spawn_cli(args, &actions);
    // While the test kept its own copy of the child's side open, the read loop below would never
    // see the terminal close.
    close(child_side);
    CliResult result{-1, "", ""};
    // Read while the child writes, until its side closes (EIO on Linux).
    char buffer[4096];
    for (ssize_t got; pid != 0 && (got = read(terminal, buffer, sizeof buffer)) > 0;) {
        result.err.append(buffer, static_cast<std::size_t>(got));
    }
    close(terminal);
    // Waiting comes after reading: a child that fills the terminal's buffer blocks until someone
    // reads, and would never exit.
    result.exit_code = exit_code_of(pid);
    return result;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::pair<std::string, std::string>> json_members(const std::string& json) {
    std::vector<std::pair<std::string, std::string>> members;
    std::size_t at = json.find('{');
    if (at == std::string::npos) {
        return members;
    }
    ++at;
    // Expects compact text, with no space around colons or commas. In {"a":12,"b":[1,2]} the first
    // value starts at index 5 and ends before the comma at 7, giving 12; the next key starts at 8.
    while (at < json.size() && json[at] == '"') {
        const std::size_t key_end = json.find('"', at + 1);
        std::string key = json.substr(at + 1, key_end - at - 1);
        at = key_end + 2; // past the quote and the colon
        std::size_t end = at;
        if (json[at] == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string.
            for (end = at + 1; json[end] != '"'; ++end) {
                end += json[end] == '\\';
            }
            ++end;
        } else if (json[at] == '[') {
            end = json.find(']', at) + 1;
        } else {
            end = json.find_first_of(",}", at);
        }
        members.emplace_back(key, json.substr(at, end - at));
        at = end + 1;
    }
    return members;
}

std::map<std::string, std::string> json_map(const std::string& json) {
    const auto members = json_members(json);
    // If a key occurs twice, the map keeps its first value.
    return {members.begin(), members.end()};
}
