// A journal that cannot write: a full disk (a file size limit) and a folder
// it may not write in. Each flush gives the reason, nothing is lost from
// memory, and the next flush that can write writes it all.

#include "journal/session_file.h"
#include "journal/session_journal.h"
#include "tests/journal/journal_fixture.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(JournalWriteFailure, AFullDiskIsToldAndTheNextFlushCatchesUp) {
    ScratchDir dir;
    const std::string path = dir.file("full.zvs");
    std::vector<std::vector<std::string>> texts;
    // The child keeps what it recorded in memory; only the file tells.
    const int code = in_child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit small{16384, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        SessionJournal journal(path, {small_params(48), 0.5});
        std::vector<std::vector<std::string>> made;
        const std::vector<std::string> failures = record(&journal, 3, &made);
        if (failures.size() != 4 || !journal.has_unwritten()) {
            return 1;
        }
        if (failures[0] != "database or disk is full" && failures[0] != "disk I/O error") {
            return 2;
        }
        setrlimit(RLIMIT_FSIZE, &limit);
        return journal.flush().empty() && !journal.has_unwritten() ? 0 : 3;
    });
    ASSERT_EQ(code, 0);
    record(nullptr, 3, &texts);
    SessionFile file(path);
    ASSERT_EQ(file.reader().generations().size(), 4u);
    for (int g = 0; g <= 3; ++g) {
        EXPECT_EQ(texts_of(file.reader().newest_state(g)), texts[static_cast<std::size_t>(g)]);
    }
    EXPECT_EQ(sqlite_shell(path, "PRAGMA integrity_check;"), "ok\n");
}

// Root passes permission bits, so as root the child becomes "nobody", who may
// not write in a folder that root owns.
TEST(JournalWriteFailure, AFolderWithoutWritePermissionIsTold) {
    ScratchDir dir;
    const std::string existing = dir.file("existing.zvs");
    {
        SessionJournal journal(existing, {small_params(48), 0.5});
        std::vector<std::vector<std::string>> texts;
        record(&journal, 1, &texts);
    }
    const std::string before = read_file(existing);
    const bool root = geteuid() == 0;
    chmod(dir.path().c_str(), root ? 0755 : 0555);
    const int code = in_child([&] {
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 10;
        }
        SessionJournal journal(dir.file("new.zvs"), {small_params(48), 0.5});
        std::vector<std::vector<std::string>> texts;
        const std::vector<std::string> failures = record(&journal, 2, &texts);
        if (failures != std::vector<std::string>(3, std::strerror(EACCES))) {
            return 1;
        }
        try {
            SessionJournal::open_existing(existing);
            return 2;
        } catch (const SessionError& error) {
            return std::string(error.what()).empty() ? 3 : 0;
        }
    });
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"existing.zvs"});
    EXPECT_EQ(read_file(existing), before);
}

} // namespace
