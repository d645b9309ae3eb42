// A reader's snapshot: every call inside it reads one state of the session,
// however much a writer appends meanwhile, in this process or another; the
// reads after it see what was appended.

#include "journal/session_file.h"
#include "journal/session_journal.h"
#include "tests/journal/journal_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a reader found of the session: its newest state and generation, and
// how many generations and favourites it holds.
struct Seen {
    std::int64_t latest_state = 0;
    int newest_generation = 0;
    std::size_t generations = 0;
    std::size_t favourites = 0;
    bool operator==(const Seen&) const = default;
};

Seen seen(SessionReader& reader) {
    return {reader.latest_state().id, reader.newest_generation(), reader.generations().size(),
            reader.favourites().size()};
}

// The session before, inside the snapshot once `append` has run, and after.
struct Reads {
    Seen before;
    Seen during;
    Seen after;
};

Reads read_around(const std::string& path, const std::function<void()>& append) {
    SessionFile file(path);
    SessionReader& reader = file.reader();
    Reads reads;
    {
        const ReadTransaction snapshot = reader.snapshot();
        reads.before = seen(reader);
        append();
        reads.during = seen(reader);
    }
    reads.after = seen(reader);
    return reads;
}

// The reader in a child process, told by a pipe when the parent has appended.
Reads read_around_in_child(const std::string& path, const std::function<void()>& append) {
    int ready[2];
    int appended[2];
    int result[2];
    if (pipe(ready) != 0 || pipe(appended) != 0 || pipe(result) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        char byte = 0;
        Reads reads{};
        try {
            reads = read_around(path, [&] {
                if (write(ready[1], "r", 1) != 1 || read(appended[0], &byte, 1) != 1) {
                    _exit(2);
                }
            });
        } catch (const std::exception&) {
            _exit(3);
        }
        _exit(write(result[1], &reads, sizeof reads) == sizeof reads ? 0 : 4);
    }
    char byte = 0;
    if (read(ready[0], &byte, 1) == 1) {
        append();
        EXPECT_EQ(write(appended[1], "a", 1), 1);
    }
    Reads reads{};
    EXPECT_EQ(read(result[0], &reads, sizeof reads), static_cast<ssize_t>(sizeof reads));
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const int fd : {ready[0], ready[1], appended[0], appended[1], result[0], result[1]}) {
        close(fd);
    }
    return reads;
}

TEST(ReadSnapshot, ReadsOneStateWhileAWriterAppends) {
    using Reader = Reads (*)(const std::string&, const std::function<void()>&);
    const std::pair<const char*, Reader> readers[] = {{"in this process", read_around},
                                                      {"in another process", read_around_in_child}};
    for (const auto& [where, read_while_appending] : readers) {
        SCOPED_TRACE(where);
        ScratchDir dir;
        const std::string path = dir.file("run.zvs");
        // The writer stays at work, its log beside the file, while the reader reads.
        SessionJournal journal(path, {small_params(), 0.5});
        RandomStream random;
        random.seed_random(0.5);
        PopulationPtr pop = grown_population(random, small_params());
        journal.record_created({*pop, {}, -1});
        ASSERT_EQ(journal.flush(), "");

        const Reads reads = read_while_appending(path, [&] {
            Lineage lineage;
            PopulationPtr next = bred_from(random, *pop, &lineage);
            journal.record_bred({*next, {}, -1}, lineage);
            journal.record_favourite(2, {*next, {}, -1});
            EXPECT_EQ(journal.flush(), "");
        });
        EXPECT_EQ(reads.before, (Seen{1, 0, 1, 0}));
        EXPECT_EQ(reads.during, reads.before);
        EXPECT_EQ(reads.after, (Seen{3, 1, 2, 1}));
    }
}

} // namespace
