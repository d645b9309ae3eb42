/*
 * Feeds SQL to a child sqlite3 process through one pipe and gathers its standard output through
 * another.
 */
#include "tests/support/sqlite_shell.h"

#include <array>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

std::string sqlite_shell(const std::string& path, const std::string& sql) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // A write end left open in the child would keep its own standard input from ever reaching
        // end of file.
        close(in[1]);
        close(out[0]);
        execlp("sqlite3", "sqlite3", "-batch", path.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp fails; 127 then fails the status check in the parent.
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const bool sent = write(in[1], sql.data(), sql.size()) == static_cast<ssize_t>(sql.size());
    // This is the shell's end of input: it finishes, its output closes, and the read loop below
    // ends.
    close(in[1]);
    std::string text;
    std::array<char, 4096> buffer;
    ssize_t got;
    while ((got = read(out[0], buffer.data(), buffer.size())) > 0) {
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(sent && WIFEXITED(status) && WEXITSTATUS(status) == 0) << sql;
    return text;
}

void make_version2_before_comments(const std::string& path) {
    sqlite_shell(path,
                 ".read '" ZORVANE_SOURCE_DIR "/tests/journal/version2_before_comments.sql'\n");
}
