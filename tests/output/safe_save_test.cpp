/*
 * Puts the savers for populations, turtles, EPS and metafiles through writes that fail, and checks
 * that the earlier file survives unchanged, that no temporary file stays behind and that one alert
 * names the path and the cause. savers() gives the formats a common signature so that the tests
 * can loop over them. Failures that need a size limit or lost permissions are set up in a forked
 * child, which sends its result back through a pipe. The last test calls save_bytes directly and
 * checks file mode, symbolic link and umask.
 */
#include "output/eps.h"
#include "output/metafile.h"
#include "output/pop_file.h"
#include "output/safe_save.h"
#include "output/turtle_file.h"
#include "programs/ops.h"
#include "tests/output/output_support.h"
#include "tests/support/tree_builder.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A program whose every file is over a kilobyte.
ExprTree busy_program() {
    ExprTree repeat = tree(REPEAT_50);
    // The children are attached by hand: the count and the array must agree, and the loop below
    // fills all 60 slots.
    repeat->num_children = 60;
    repeat->children = new_child_array(60);
    const int codes[] = {FWD_2, RED_3, RIGHT_5};
    for (int i = 0; i < 60; ++i) {
        // The three codes take turns, so i = 0, 3, 6 and so on give FWD_2, and each code appears
        // 20 times.
        repeat->children[i] = node(codes[i % 3]);
        // The back pointer is the address of the array element that holds the child, so it can be
        // set only once the array exists and would go stale if the array moved.
        repeat->children[i]->parent_slot = &repeat->children[i];
    }
    return repeat;
}

// One file format behind a common call. The extension lets a test name a target that is used as it
// stands, or predict the path made from a name without one.
struct Saver {
    const char* name;
    const char* extension;
    std::function<bool(const std::string& chosen, FileReport& report)> save;
};

// The lambdas build their programs inside the call, so a saver can be run repeatedly, here or in a
// child, without sharing trees between runs.
std::vector<Saver> savers() {
    return {
        {"population", ".lpf",
         [](const std::string& chosen, FileReport& report) {
             PopulationPtr pop = make_population(16);
             for (int i = 0; i < 16; ++i) {
                 set_lifer_program(&pop->lifers[i], busy_program());
             }
             return save_pop_file(chosen, *pop, report);
         }},
        {"turtle", ".txt",
         [](const std::string& chosen, FileReport& report) {
             const ExprTree tree = busy_program();
             return save_turtle_path(chosen, tree.get(), report);
         }},
        {"eps", ".eps",
         [](const std::string& chosen, FileReport& report) {
             const ExprTree tree = busy_program();
             return save_eps_path(chosen, TurtleStart{}, tree.get(), report);
         }},
        {"metafile", ".emf",
         [](const std::string& chosen, FileReport& report) {
             const ExprTree tree = busy_program();
             return save_metafile_path(chosen, TurtleStart{}, tree.get(), MapMode::LoMetric, 1,
                                       report);
         }},
    };
}

// The part of the child's report that crosses the pipe. The default value, not saved and without
// messages, is also what a failed pipe call returns.
struct ChildOutcome {
    bool saved = false;
    std::vector<std::string> alerts;
    std::vector<std::string> statuses;
};

// Runs a save in a child process, so that the child can take on a limit or
// another user without touching this process.
ChildOutcome save_in_child(const Saver& saver, const std::string& chosen,
                           const std::function<void()>& restrict_child) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The restriction comes after the fork and before the save, so it binds the child alone
        // and is in force for the whole save.
        restrict_child();
        RecordingReport report;
        const bool saved = saver.save(chosen, report);
        // The first line is "1" or "0"; then comes one line per message, marked A for an alert or
        // S for a status. A failed save thus sends "0", a line break and "ACould not save ...". A
        // message must not contain a line break, or the parent would split it.
        std::string out = saved ? "1" : "0";
        for (const std::string& a : report.alerts) {
            out += "\nA" + a;
        }
        for (const std::string& s : report.statuses) {
            out += "\nS" + s;
        }
        const bool sent = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        // _exit skips exit handlers, static destructors and the flushing of stdio buffers, all of
        // which the child inherited from the test process and would otherwise run a second time.
        _exit(sent ? 0 : 1);
    }
    // The parent's copy of the write end must be closed before reading. While it stays open the
    // pipe has a writer, and read would block instead of returning 0 at the end.
    close(fds[1]);
    std::string in;
    char buffer[4096];
    ssize_t got;
    // The pipe is emptied before waitpid, so a child waiting on a full pipe can finish.
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
        in.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Status 1 means the result was not sent whole, and 3 that the child could not change its
    // user.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << saver.name;
    ChildOutcome outcome;
    std::istringstream lines(in);
    std::string line;
    std::getline(lines, line);
    outcome.saved = line == "1";
    while (std::getline(lines, line)) {
        (line[0] == 'A' ? outcome.alerts : outcome.statuses).push_back(line.substr(1));
    }
    return outcome;
}

const std::string kOldContent = "the previous file\n";

TEST(SafeSave, WriteFailingPartWayLeavesTheOldFile) {
    for (const Saver& saver : savers()) {
        ScratchDir dir;
        const std::string target = dir.file(std::string("old") + saver.extension);
        write_file(target, kOldContent);
        const ChildOutcome outcome = save_in_child(saver, target, [] {
            // Crossing the size limit raises SIGXFSZ, which ends a process by default. With the
            // signal ignored, the write fails with EFBIG and the saver gets to handle it.
            std::signal(SIGXFSZ, SIG_IGN);
            // 600 bytes is less than any of the files to be written, so the failure comes after
            // part of the data could be stored. The limit applies to files and not to pipes, so
            // the child can still send its result.
            const rlimit limit{600, 600};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        EXPECT_FALSE(outcome.saved) << saver.name;
        EXPECT_EQ(outcome.alerts, std::vector<std::string>{save_failure_text(target, EFBIG)})
            << saver.name;
        // Stops here if there is no alert, since the next check reads alerts[0]. That check spells
        // the message out, independently of save_failure_text.
        ASSERT_EQ(outcome.alerts.size(), 1u) << saver.name;
        EXPECT_EQ(outcome.alerts[0],
                  "Could not save '" + target + "': " + std::strerror(EFBIG) + ".");
        EXPECT_TRUE(outcome.statuses.empty()) << saver.name;
        EXPECT_EQ(read_file(target), kOldContent) << saver.name;
        EXPECT_EQ(dir.entries().size(), 1u) << saver.name << ": the temporary file is left";
    }
}

// Root passes permission bits, so as root the child becomes "nobody", who may
// not write in a folder that root owns.
TEST(SafeSave, FolderWithoutWritePermissionLeavesTheOldFile) {
    for (const Saver& saver : savers()) {
        ScratchDir dir;
        const std::string target = dir.file(std::string("old") + saver.extension);
        write_file(target, kOldContent);
        const bool root = geteuid() == 0;
        chmod(dir.path().c_str(), root ? 0755 : 0555);
        const ChildOutcome outcome = save_in_child(saver, target, [root] {
            // The group has to change first: once setuid has given up root, the process may no
            // longer switch its group.
            if (root && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(3);
            }
        });
        // Write permission has to return before the folder's entries can be removed.
        chmod(dir.path().c_str(), 0700);
        EXPECT_FALSE(outcome.saved) << saver.name;
        EXPECT_EQ(outcome.alerts, std::vector<std::string>{save_failure_text(target, EACCES)})
            << saver.name;
        EXPECT_TRUE(outcome.statuses.empty()) << saver.name;
        EXPECT_EQ(read_file(target), kOldContent) << saver.name;
        EXPECT_EQ(dir.entries().size(), 1u) << saver.name;
    }
}

TEST(SafeSave, FileThatCannotBeCreatedIsAlerted) {
    ScratchDir dir;
    write_file(dir.file("plain"), "");
    for (const Saver& saver : savers()) {
        RecordingReport report;
        // "plain" is a regular file used as a folder, which fails with ENOTDIR for root too, so no
        // child process is needed. The alert must name the path with the extension added, for
        // example "plain/inside.lpf".
        const std::string chosen = dir.file("plain/inside");
        EXPECT_FALSE(saver.save(chosen, report)) << saver.name;
        const std::string path = chosen + saver.extension;
        EXPECT_EQ(report.alerts, std::vector<std::string>{"Could not save '" + path +
                                                          "': " + std::strerror(ENOTDIR) + "."})
            << saver.name;
        EXPECT_TRUE(report.statuses.empty());
    }
}

TEST(SafeSave, ReplacesTheTargetKeepingItsModeAndLinks) {
    ScratchDir dir;
    const std::string target = dir.file("kept.txt");
    write_file(target, kOldContent);
    chmod(target.c_str(), 0640);
    ASSERT_EQ(symlink("kept.txt", dir.file("link.txt").c_str()), 0);
    RecordingReport report;
    const char text[] = "new content\n";
    // The save goes through the link, and sizeof text - 1 leaves out the closing zero, so 12 bytes
    // are written.
    ASSERT_TRUE(save_bytes(dir.file("link.txt"), text, sizeof text - 1, report));
    EXPECT_EQ(read_file(target), text);
    struct stat info;
    // lstat examines the link itself, where stat would follow it; a save that replaced the link by
    // a plain file would show here.
    ASSERT_EQ(lstat(dir.file("link.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"kept.txt", "link.txt"}));

    // A known umask makes the mode of a new file predictable: 0666 without the bits of 022 is
    // 0644. The mask belongs to the whole process, so it is put back right after the save.
    const mode_t mask = umask(022);
    ASSERT_TRUE(save_bytes(dir.file("fresh.txt"), text, sizeof text - 1, report));
    umask(mask);
    ASSERT_EQ(stat(dir.file("fresh.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_TRUE(report.alerts.empty());
}

} // namespace
