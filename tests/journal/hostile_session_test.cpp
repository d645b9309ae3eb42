// Session files that are not sessions, are damaged, are newer, or hold rows
// that do not fit: each is refused with a one-line reason, nothing crashes,
// and the file is left as it was.

#include "journal/program_store.h"
#include "journal/session_file.h"
#include "journal/session_journal.h"
#include "tests/journal/journal_fixture.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A session of generations 0 to `last`, closed.
void make_session(const std::string& path, int last = 3) {
    // Eight lifers a generation and one state for each, so generation g is state g + 1: the
    // default run leaves generations 0 to 3 and states 1 to 4. The edits in cases() pick their
    // rows by these numbers, so a change here moves what they hit.
    SessionJournal journal(path, {small_params(), 0.5});
    RandomStream random;
    random.seed_random(0.5);
    PopulationPtr pop = grown_population(random, small_params());
    journal.record_created({*pop, {}, -1});
    for (int g = 1; g <= last; ++g) {
        Lineage lineage;
        PopulationPtr next = bred_from(random, *pop, &lineage);
        journal.record_bred({*next, {}, -1}, lineage);
        pop = std::move(next);
    }
    journal.record_closed();
    ASSERT_EQ(journal.flush(), "");
}

// Runs change on a connection of its own that is gone when this returns, so the tests read the
// file's bytes after the edit is done.
void run_sql(const std::string& path, const std::function<void(Database&)>& change) {
    Database db(path, SQLITE_OPEN_READWRITE);
    change(db);
}

// Everything a reader does with a session: the settings, the generations,
// every newest state read into a population.
void read_everything(const std::string& path) {
    SessionFile file(path);
    SessionReader& reader = file.reader();
    const SessionSettings settings = reader.settings();
    reader.latest_state();
    for (const GenerationRecord& g : reader.generations()) {
        // The size comes from the file's own settings, so a bad pop_size has to be refused before
        // this loop is reached.
        PopulationPtr pop = new_population(settings.params);
        fill_population(reader.newest_state(g.number), pop.get());
        reader.parent_state(g.number);
    }
}

struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string reason; // what the one-line reason holds
};

// A reason is matched as a part of the message: a short one such as "damaged" leaves the details
// open, a longer one pins the row and column named.
std::vector<Case> cases() {
    // where is a share of the file's size and count a number of bytes: 0.5 and 3000 on a file of
    // 40000 bytes change bytes 20000 to 22999. With 0.0 and 16 it covers SQLite's 16-byte header
    // string, so that file no longer passes for a database at all.
    const auto damaged_at = [](double where, std::size_t count) {
        return [where, count](const std::string& path) {
            make_session(path);
            std::string bytes = read_file(path);
            const auto at = static_cast<std::size_t>(where * static_cast<double>(bytes.size()));
            for (std::size_t i = at; i < at + count && i < bytes.size(); ++i) {
                // XOR with a nonzero value changes every byte it touches; writing a fixed value
                // could leave some as they were.
                bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
            }
            write_file(path, bytes);
        };
    };
    // Past the tables' CHECKs, as another program or a damaged page may go.
    const auto changed = [](std::string sql) {
        // sql is captured by value because the returned function runs after this call has ended;
        // the inner lambda may hold a reference, as run_sql calls it before returning.
        return [sql](const std::string& path) {
            make_session(path);
            run_sql(path, [&sql](Database& db) {
                db.exec("PRAGMA ignore_check_constraints = ON");
                db.exec(sql.c_str());
            });
        };
    };
    // The edits are chosen to tell neighbouring checks apart. With eight lifers, parent index 8 is
    // the first one out of range. Moving lifer 2 to 9 keeps the count at eight, so only its place
    // is wrong, while deleting lifer 7 leaves 7 of 8. A pop_size of 10002 is even and fails by its
    // size; 9 fails by being odd. A lifer row of state s is reported under generation s - 1.
    return {
        {"missing", [](const std::string&) {}, std::strerror(ENOENT)},
        {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0700); },
         std::strerror(EISDIR)},
        {"text", [](const std::string& path) { write_file(path, "1\n ( FWD_10 ) \n"); },
         "not a Zorvane session file"},
        {"empty", [](const std::string& path) { write_file(path, ""); },
         "not a Zorvane session file"},
        {"another SQLite database",
         [](const std::string& path) {
             // A sound SQLite file with a table of its own, so the refusal has to come from what
             // the database holds and not from its header.
             Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
             db.exec("CREATE TABLE notes (text TEXT)");
         },
         "not a Zorvane session file"},
        {"a newer version", changed("PRAGMA user_version = 3"),
         "made by a newer Zorvane (session version 3; this one reads 2)"},
        {"an older layout", changed("PRAGMA user_version = 0"), "not a Zorvane session file"},
        {"truncated",
         [](const std::string& path) {
             make_session(path);
             const std::string bytes = read_file(path);
             // The first half keeps the header, so the file still passes for a database and the
             // lost pages are what is found.
             write_file(path, bytes.substr(0, bytes.size() / 2));
         },
         "damaged"},
        {"the header damaged", damaged_at(0.0, 16), "not a Zorvane session file"},
        {"pages damaged", damaged_at(0.5, 3000), "damaged"},
        {"a missing generation", changed("DELETE FROM generation WHERE number = 2"),
         "generation 3: its parent generation 2 is missing"},
        {"a state of a missing generation", changed("UPDATE state SET generation = 7 WHERE id = 4"),
         "generation 7: the generation is missing"},
        {"a generation without a state", changed("DELETE FROM state WHERE id = 3"),
         "generation 2: it has no state"},
        {"a parent index out of range",
         changed("UPDATE lifer SET parent_a = 8 WHERE state = 3 AND lifer = 4"),
         "generation 2: lifer 4: parent index out of range"},
        {"a negative parent index",
         changed("UPDATE lifer SET parent_b = -2 WHERE state = 2 AND lifer = 0"),
         "generation 1: lifer 0: parent index out of range"},
        {"a missing lifer", changed("DELETE FROM lifer WHERE state = 4 AND lifer = 7"),
         "generation 3: it holds 7 of its 8 lifers"},
        {"a lifer out of place",
         changed("UPDATE lifer SET lifer = 9 WHERE state = 4 AND lifer = 2"),
         "generation 3: lifer 2: missing or out of place"},
        {"an unknown origin",
         changed("UPDATE lifer SET origin = " + std::to_string(kLastLiferOrigin + 1) +
                 " WHERE state = 1 AND lifer = 1"),
         "generation 0: lifer 1: out of range"},
        {"a negative origin", changed("UPDATE lifer SET origin = -1 WHERE state = 2 AND lifer = 3"),
         "generation 1: lifer 3: out of range"},
        {"an unknown event",
         changed("UPDATE state SET event = " + std::to_string(kLastJournalEvent + 1) +
                 " WHERE id = 3"),
         "generation 2: state 3 is out of range"},
        {"a missing program", changed("DELETE FROM program WHERE id = 1"),
         "generation 3: the file is damaged (program 1: missing)"},
        {"a changed program", changed("UPDATE program SET text = ' ( FWD_10 ) ' WHERE id = 2"),
         "the file is damaged (program 2: its text does not match its hash)"},
        {"a parent from the future", changed("UPDATE generation SET parent = 3 WHERE number = 1"),
         "generation 1: its parent 3 is not an earlier generation"},
        {"settings out of range", changed("UPDATE session SET pop_size = -4"),
         "settings out of range"},
        // Numbers past what a session holds.
        {"a generation number past the largest",
         changed("UPDATE generation SET number = 2000000001 WHERE number = 3"),
         "the file is damaged (generation number 2000000001)"},
        {"a negative generation number",
         changed("UPDATE generation SET number = -1 WHERE number = 3"),
         "the file is damaged (generation number -1)"},
        {"a state id past the largest",
         changed("UPDATE state SET id = 9007199254740992 WHERE id = 4"),
         "the file is damaged (state id 9007199254740992)"},
        {"a negative state id", changed("UPDATE state SET id = -3 WHERE id = 1"),
         "the file is damaged (state id -3)"},
        {"a parent state out of range",
         changed("UPDATE generation SET parent_state = 0 WHERE number = 2"),
         "the file is damaged (generation 2: parent_state 0)"},
        // Settings the settings dialog could never give.
        {"a probability of -5", changed("UPDATE session SET pcross = -5"),
         "the file is damaged (settings out of range: pcross is -5)"},
        {"a multiplier above 1", changed("UPDATE session SET fwdmult = 1.5"),
         "the file is damaged (settings out of range: fwdmult is 1.5)"},
        {"an infinite multiplier", changed("UPDATE session SET repmult = 1e999"),
         "the file is damaged (settings out of range: repmult is inf)"},
        {"too many turtles", changed("UPDATE session SET pop_size = 10002"),
         "the file is damaged (settings out of range: pop_size is 10002)"},
        {"an odd number of turtles", changed("UPDATE session SET pop_size = 9"),
         "the file is damaged (settings out of range: pop_size is odd)"},
        {"no depth", changed("UPDATE session SET max_depth = 0"),
         "the file is damaged (settings out of range: max_depth is 0)"},
        {"too many children", changed("UPDATE session SET max_child = 64"),
         "the file is damaged (settings out of range: max_child is 64)"},
        {"a seed of 1", changed("UPDATE session SET seed = 1"),
         "the file is damaged (settings out of range: seed is 1)"},
        // Text, blobs and fractions where numbers or whole numbers belong.
        {"NaN as text", changed("UPDATE session SET pmutate = 'NaN'"),
         "the file is damaged (settings: pmutate holds text)"},
        {"a seed as a blob", changed("UPDATE session SET seed = x'3f'"),
         "the file is damaged (settings: seed holds a blob)"},
        {"a fraction of a turtle", changed("UPDATE session SET pop_size = 8.5"),
         "the file is damaged (settings: pop_size holds a fraction)"},
        {"a figure as text", changed("UPDATE generation SET best = 'high' WHERE number = 1"),
         "the file is damaged (generation 1: best holds text)"},
        {"a fitness as a blob",
         changed("UPDATE lifer SET fitness = x'00' WHERE state = 3 AND lifer = 2"),
         "the file is damaged (generation 2, lifer 2: fitness holds a blob)"},
        {"an event as text", changed("UPDATE state SET event = 'bred' WHERE id = 4"),
         "the file is damaged (state 4: event holds text)"},
        {"a fraction of a node",
         changed("UPDATE lifer SET nodes = 2.5 WHERE state = 1 AND lifer = 1"),
         "the file is damaged (generation 0, lifer 1: nodes holds a fraction)"},
        {"a text that does not read",
         [](const std::string& path) {
             make_session(path);
             run_sql(path, [](Database& db) {
                 const std::string text = " ( NO_SUCH_OPERATION ) ";
                 Statement update(db, "UPDATE program SET base = NULL, donor = NULL, depth = 0, "
                                      "text = ?1, length = ?2, hash = ?3 WHERE id = "
                                      "(SELECT program FROM lifer WHERE state = 4 AND lifer = 0)");
                 // Length and hash are worked out from the new text, so the row agrees with itself
                 // and what is left to refuse it is the reading of the text as a program. The "a
                 // changed program" case keeps its old hash and is stopped by that instead.
                 update.bind(1, text).bind(2, text.size()).bind(3, program_hash(text)).run();
             });
         },
         ": the program text does not read"},
    };
}

TEST(HostileSession, EachIsRefusedWithItsReasonAndLeftAlone) {
    for (const Case& c : cases()) {
        ScratchDir dir;
        const std::string path = dir.file("hostile.zvs");
        c.make(path);
        // Taken after make, so it holds the damaged bytes: the comparison at the end shows that
        // reading repaired or rewrote nothing.
        const std::string before = read_file(path);
        // Stays empty if nothing is thrown, and then the search for the reason below fails, so a
        // file read without complaint is a failed case. An exception of another type is not caught
        // here and fails the whole test.
        std::string reason;
        try {
            read_everything(path);
        } catch (const SessionError& error) {
            reason = error.what();
        }
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(read_file(path), before) << c.name;
    }
}

TEST(HostileSession, TheJournalWillNotGoOnInAFileItCannotTrust) {
    for (const Case& c : cases()) {
        // The choice goes by the wording of the reason. The two bad state ids and the event held
        // as text stay in, because their reasons name only a state, so open_existing has to find
        // those itself. Rewording a reason can move its case in or out of this test.
        if (c.reason.find("generation") != std::string::npos ||
            c.reason.find("lifer") != std::string::npos ||
            c.reason.find("program") != std::string::npos) {
            continue; // rows that only a read of that generation finds
        }
        ScratchDir dir;
        const std::string path = dir.file("hostile.zvs");
        c.make(path);
        const std::string before = read_file(path);
        std::string reason;
        try {
            SessionJournal::open_existing(path);
        } catch (const SessionError& error) {
            reason = error.what();
        }
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
        // A journal goes on writing in the file it opens, so the refusal has to come before its
        // first change to it.
        EXPECT_EQ(read_file(path), before) << c.name;
    }
}

// The windows' open of their own session's file leaves out the check of
// every page; a damaged page is still named, by the read that meets it.
TEST(HostileSession, AnUncheckedOpenFindsADamagedPageWhenItReadsIt) {
    ScratchDir dir;
    const std::string path = dir.file("deep.zvs");
    // Sixty-one generations of eight lifers make 488 lifer rows, meant to spread over more than
    // one leaf page; the default four generations would make 32.
    make_session(path, 60);
    std::int64_t page = 0;
    std::int64_t page_size = 0;
    {
        Database db(path, SQLITE_OPEN_READONLY);
        // The lifer rows are keyed by state first: the first leaf holds
        // generation 0's, far from the newest state's.
        Statement leaves(db, "SELECT pageno, count(*) OVER () FROM dbstat "
                             "WHERE name = 'lifer' AND pagetype = 'leaf' ORDER BY path");
        // The windowed count stands on every row, so one step gives both the first leaf's page
        // number and the number of leaves.
        ASSERT_TRUE(leaves.step());
        page = leaves.integer(0);
        ASSERT_GT(leaves.integer(1), 1) << "generation 0's rows share the newest's page";
        leaves.reset();
        Statement size(db, "PRAGMA page_size");
        ASSERT_TRUE(size.step());
        page_size = size.integer(0);
        size.reset();
    }
    std::string bytes = read_file(path);
    // Page numbers start at 1, so page 5 with 4096-byte pages is bytes 16384 to 20479. The whole
    // page is changed, its own header included.
    for (std::int64_t i = (page - 1) * page_size; i < page * page_size; ++i) {
        bytes[static_cast<std::size_t>(i)] ^= 0x5a;
    }
    write_file(path, bytes);

    const auto reason_of = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const SessionError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    {
        SessionFile file(path, PageCheck::DoneByJournal);
        // Generation 60 reads without complaint, as its rows lie on other pages than the damaged
        // one. The inner EXPECT checks what was read, the outer one that nothing was thrown.
        EXPECT_EQ(reason_of([&file] { EXPECT_EQ(file.reader().latest_state().generation, 60); }),
                  "");
        // Generation 0's rows are on the changed page, so this read meets it, and the reason is
        // put under that generation's number.
        const std::string reason = reason_of([&file] { file.reader().newest_state(0); });
        EXPECT_NE(reason.find("generation 0: the file is damaged ("), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    }
    // The same file opened with the default check is refused before a generation is asked for, so
    // the reason has no generation in front; rfind from position 0 tests that the message starts
    // with this text.
    const std::string at_open = reason_of([&path] { SessionFile file(path); });
    EXPECT_EQ(at_open.rfind("the file is damaged (", 0), 0u) << at_open;
    EXPECT_EQ(read_file(path), bytes);
}

} // namespace
