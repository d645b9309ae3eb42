/*
 * Spawns a program with /dev/null as its input and a pipe on each output stream, gathers both
 * streams, then reaps the child. The exit code starts at -1 and is replaced only after a run that
 * closed its pipes in time and exited normally.
 */
#include "tests/support/tool_run.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Both ends close-on-exec; the child gets its copies through dup2.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        if (pipe2(ends, O_CLOEXEC) != 0) {
            ends[0] = ends[1] = -1;
        }
    }
    ~Pipe() {
        close_end(0);
        close_end(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void close_end(int end) {
        if (ends[end] >= 0) {
            ::close(ends[end]);
            // The -1 marks this end as closed, so that the destructor does not close the same
            // number again after it has gone to another file.
            ends[end] = -1;
        }
    }
};

// Reads both pipes until they close or the deadline passes; false then.
bool read_until_closed(Pipe& out, Pipe& err, ToolRun* run, int timeout_ms) {
    // One fixed point in time, so a program that keeps printing does not win itself more of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    Pipe* pipes[] = {&out, &err};
    std::string* texts[] = {&run->out, &run->err};
    for (;;) {
        pollfd fds[2];
        int open = 0;
        for (int p = 0; p < 2; ++p) {
            // A closed pipe goes in as -1, which poll skips with revents 0; index p thus stays the
            // same pipe in all three arrays.
            fds[p] = {pipes[p]->ends[0], POLLIN, 0};
            open += pipes[p]->ends[0] >= 0;
        }
        if (open == 0) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0) {
            continue; // interrupted
        }
        for (int p = 0; p < 2; ++p) {
            // Not just POLLIN counts: a pipe whose writer has gone may report POLLHUP alone, and
            // it is the read returning 0 that closes our end and lets the loop finish.
            if (fds[p].fd >= 0 && fds[p].revents != 0) {
                char buffer[65536];
                const ssize_t got = ::read(fds[p].fd, buffer, sizeof buffer);
                if (got > 0) {
                    texts[p]->append(buffer, static_cast<std::size_t>(got));
                } else {
                    pipes[p]->close_end(0);
                }
            }
        }
    }
}

} // namespace

std::vector<char*> spawn_arguments(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return argv;
}

ToolRun run_tool(const std::string& program, const std::vector<std::string>& args,
                 const std::string& cwd, int timeout_ms) {
    ToolRun run{-1, "", ""};
    Pipe out;
    Pipe err;
    if (out.ends[0] < 0 || err.ends[0] < 0) {
        return run;
    }
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = spawn_arguments(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made by dup2 are not close-on-exec, so 1 and 2 stay open in the program while the
    // pipe's own ends close.
    posix_spawn_file_actions_adddup2(&actions, out.ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.ends[1], 2);
    if (!cwd.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    }
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    // While the parent held these write ends, the pipes would never report end of file and each
    // run would last until its deadline.
    out.close_end(1);
    err.close_end(1);
    const bool finished = read_until_closed(out, err, &run, timeout_ms);
    // The kill comes before the wait, which would otherwise last as long as the program does.
    if (!finished) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (finished && WIFEXITED(status)) {
        run.exit_code = WEXITSTATUS(status);
    }
    return run;
}
