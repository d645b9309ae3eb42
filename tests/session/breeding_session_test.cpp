/*
 * Drives a BreedingSession through its commands and compares what it shows with snapshots, with
 * its journal file and with the random stream. A Shown is taken after a command and compared again
 * once undo, redo or a reopening should have brought that state back. The fixture owns the folder
 * and one seeded RandomStream, which the sessions draw from by reference. The file is inspected
 * through a separate SessionFile or as raw bytes, sometimes while the session still has it open,
 * and one session at a time may write it.
 */
#include "evolve/settings.h"
#include "journal/session_file.h"
#include "programs/writer.h"
#include "session/breeding_session.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sqlite_shell.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace {

// Everything but the size comes from the default settings. With 12 programs the lifer indexes run
// from 0 to 11, and the fixed indexes in the tests have to stay inside that.
PopParams small_params() {
    PopParams params = pop_params_from(default_pop_settings());
    params.pop_size = 12;
    return params;
}

// What a view shows of a session: every program's text and every mark.
struct Shown {
    std::vector<std::string> programs;
    std::vector<std::uint16_t> marks;
    int generation;
    bool operator==(const Shown&) const = default;
};

Shown shown(const BreedingSession& session) {
    Shown s{{}, session.marks(), session.generation()};
    for (int i = 0; i < session.lifer_count(); ++i) {
        const Tree& program = session.current()->lifers[i].program;
        // A lifer can be without a program; it shows as an empty string, so the list keeps one
        // entry for each lifer.
        s.programs.push_back(program ? expr_line_text(program) : "");
    }
    return s;
}

// Both members have to match. The array is compared element by element, since == on two built-in
// arrays would compare addresses.
bool same_stream(const RandomStream& a, const RandomStream& b) {
    return a.p == b.p && std::equal(std::begin(a.t), std::end(a.t), b.t);
}

class BreedingSessionTest : public ::testing::Test {
protected:
    // A fixed seed gives each test the same draws, whatever ran before it.
    BreedingSessionTest() { random_.seed_random(0.4375); }

    // The session comes back with generation 0 already grown, so the first evolve makes generation
    // 1.
    std::unique_ptr<BreedingSession> new_session(const std::string& name = "run.zvs") {
        auto session = std::make_unique<BreedingSession>(
            SessionSettings{small_params(), std::nullopt}, random_,
            BreedingSession::NewFile{dir_.file(name), false});
        session->start_grown();
        return session;
    }

    // The sessions are locals of the tests and end before these members do. That matters because
    // they go on using the stream by reference.
    ScratchDir dir_;
    RandomStream random_;
};

TEST_F(BreedingSessionTest, UndoStepsBackThroughEveryCommandToTheFirstGenerationAndRedoReturns) {
    auto session = new_session();
    std::vector<Shown> seen{shown(*session)};
    session->evolve(1);
    seen.push_back(shown(*session));
    ASSERT_TRUE(session->mutate(2));
    seen.push_back(shown(*session));
    session->evolve(5); // one step, however many generations
    seen.push_back(shown(*session));
    session->flip_mark(1);
    seen.push_back(shown(*session));
    session->select(3); // not a step of its own

    // Copied after the commands, which draw from the stream themselves, so that only the undos and
    // redos below are measured.
    const RandomStream before = random_;
    // Newest first, the order in which undo gives the names back.
    const std::vector<std::string> undone{"Mark", "Evolve Five Generations", "Mutate", "Evolve"};
    for (std::size_t k = 0; k < undone.size(); ++k) {
        ASSERT_TRUE(session->can_undo());
        EXPECT_EQ(session->undo(), undone[k]);
        // Five states were seen. The first undo must show seen[3], the state before the mark, and
        // the fourth seen[0].
        EXPECT_EQ(shown(*session), seen[seen.size() - 2 - k]) << "after undo " << k + 1;
    }
    EXPECT_FALSE(session->can_undo());
    // With no step left, undo reports nothing instead of a name.
    EXPECT_EQ(session->undo(), std::nullopt);
    for (std::size_t k = 0; k < undone.size(); ++k) {
        ASSERT_TRUE(session->can_redo());
        // Redo runs the names backwards: "Evolve" first, which leads to seen[1], and "Mark" last,
        // which leads to seen[4].
        EXPECT_EQ(session->redo(), undone[undone.size() - 1 - k]);
        EXPECT_EQ(shown(*session), seen[k + 1]) << "after redo " << k + 1;
    }
    EXPECT_FALSE(session->can_redo());
    EXPECT_TRUE(same_stream(random_, before)) << "undo and redo take no draw";
    EXPECT_EQ(session->unwritten_commands(), 0);
}

TEST_F(BreedingSessionTest, UndoStillStepsBackAfterTheSessionIsReopened) {
    std::vector<Shown> seen;
    const std::string path = dir_.file("run.zvs");
    {
        // The inner scope ends this session before the resume below, which would be refused while
        // another writer has the file.
        auto session = new_session();
        seen.push_back(shown(*session));
        for (int g = 0; g < 3; ++g) {
            session->evolve(1);
            seen.push_back(shown(*session));
        }
        ASSERT_EQ(session->undo(), "Evolve"); // written, then reopened at generation 2
        // Drops generation 3, so that the last entry is the state the file was left in.
        seen.pop_back();
    }
    auto reopened = BreedingSession::resume(path, random_);
    EXPECT_EQ(shown(*reopened), seen.back());
    // Three states remain, so k takes 1 and then 0: back to generation 1 and then to the first.
    for (int k = static_cast<int>(seen.size()) - 2; k >= 0; --k) {
        ASSERT_TRUE(reopened->undo());
        EXPECT_EQ(shown(*reopened), seen[static_cast<std::size_t>(k)]);
    }
    EXPECT_FALSE(reopened->can_undo());
}

TEST_F(BreedingSessionTest, ACommandAfterUndoBranchesAndDeletesNothing) {
    auto session = new_session();
    session->evolve(1);
    session->evolve(1);
    ASSERT_TRUE(session->undo());
    EXPECT_EQ(session->generation(), 1);
    session->evolve(1);
    EXPECT_FALSE(session->can_redo());
    // Generation 2 was undone but keeps its number, so the child of generation 1 becomes 3.
    EXPECT_EQ(session->generation(), 3);
    SessionFile file(session->path());
    const std::vector<GenerationRecord> generations = file.reader().generations();
    ASSERT_EQ(generations.size(), 4u);
    EXPECT_EQ(generations[2].parent, 1);
    EXPECT_EQ(generations[3].parent, 1); // a branch beside the undone generation 2
    // Undo follows the parent and not the numbering: from 3 it goes to 1.
    ASSERT_TRUE(session->undo());
    EXPECT_EQ(session->generation(), 1);
}

TEST_F(BreedingSessionTest, AVersionOneFileGoesBackStateByState) {
    const std::string path = dir_.file("run.zvs");
    std::vector<Shown> seen;
    {
        auto session = new_session();
        seen.push_back(shown(*session));
        session->evolve(1);
        seen.push_back(shown(*session));
        session->mark_all(false);
        seen.push_back(shown(*session));
    }
    // As an older Zorvane wrote it: no step table, version 1.
    sqlite_shell(path, "DROP TABLE IF EXISTS step; PRAGMA user_version = 1;");
    auto reopened = BreedingSession::resume(path, random_);
    // With the step table dropped, the names and the states have to come from what else the file
    // holds. mark_all(false) is the command that reads "All Retire".
    EXPECT_EQ(reopened->undo(), "All Retire");
    EXPECT_EQ(shown(*reopened), seen[1]);
    EXPECT_EQ(reopened->undo(), "Evolve");
    EXPECT_EQ(shown(*reopened), seen[0]);
    // Reopening and stepping back has brought the file up to version 2.
    EXPECT_EQ(sqlite_shell(path, "PRAGMA user_version;"), "2\n");
}

TEST_F(BreedingSessionTest, ASecondWriterIsRefusedBeforeItBreedsAndTheFileStaysAsItWas) {
    auto session = new_session();
    session->evolve(1);
    const std::string before = read_file(session->path());
    // A try block and not EXPECT_THROW, because the wording of the error is checked too.
    try {
        BreedingSession::resume(session->path(), random_);
        FAIL() << "a second writer was let in";
    } catch (const SessionInUse& error) {
        EXPECT_STREQ(error.what(), "another Zorvane program is writing it");
    }
    // Asking for a new file at the same path meets the same refusal as resuming it.
    EXPECT_THROW(BreedingSession(SessionSettings{small_params(), std::nullopt}, random_,
                                 BreedingSession::NewFile{session->path(), false}),
                 SessionInUse);
    // Compares whole contents, so even a small change made by a refused writer would show.
    EXPECT_EQ(read_file(session->path()), before);
    // Readers are still let in.
    SessionFile reader(session->path());
    EXPECT_EQ(reader.reader().newest_generation(), 1);
}

TEST_F(BreedingSessionTest, ANewFileTakesOverWhatAKillLeftAndRefusesAnythingElse) {
    write_file(dir_.file("empty.zvs"), "");
    auto taken_over = new_session("empty.zvs");
    // The empty file now holds generation 0, read here while its session is still open.
    EXPECT_EQ(SessionFile(dir_.file("empty.zvs")).reader().newest_generation(), 0);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"text", [](const std::string& path) { write_file(path, "notes"); }, "File exists"},
        {"symlink",
         [this](const std::string& path) {
             // The target is an empty file, which would be accepted under its own name. The
             // refusal can therefore only come from the link.
             write_file(dir_.file("target"), "");
             std::filesystem::create_symlink(dir_.file("target"), path);
         },
         "is a symbolic link"},
    };
    for (const Case& c : cases) {
        const std::string path = dir_.file(std::string(c.name) + ".zvs");
        c.make(path);
        try {
            new_session(std::string(c.name) + ".zvs");
            // Unlike FAIL, this does not leave the test, so the next case still runs.
            ADD_FAILURE() << c.name << " was taken";
        } catch (const SessionError& error) {
            EXPECT_STREQ(error.what(), c.reason) << c.name;
        }
    }
    // A refusal has to leave the contents alone, also those behind the link.
    EXPECT_EQ(read_file(dir_.file("text.zvs")), "notes");
    EXPECT_EQ(read_file(dir_.file("target")), "");
}

TEST_F(BreedingSessionTest, CommandsThatCannotBeWrittenAreCountedUntilAWriteSucceeds) {
    // The folder is not created yet, so opening a file inside it fails with ENOENT.
    const std::string folder = dir_.file("later");
    BreedingSession session(SessionSettings{small_params(), std::nullopt}, random_,
                            BreedingSession::NewFile{folder + "/run.zvs", false});
    session.start_grown();
    session.evolve(1);
    // The two are start_grown and evolve; the session carries on in memory without its file.
    EXPECT_EQ(session.unwritten_commands(), 2);
    EXPECT_EQ(session.write_failure(), std::strerror(ENOENT));
    std::filesystem::create_directory(folder);
    session.evolve(1);
    EXPECT_EQ(session.unwritten_commands(), 0);
    EXPECT_TRUE(session.write_failure().empty());
    // The write that succeeded carried the two waiting commands along: generations 0, 1 and 2 are
    // all there.
    EXPECT_EQ(SessionFile(folder + "/run.zvs").reader().generations().size(), 3u);
}

// The windows read their session's file without checking its pages only
// while the journal holds the file it checked at its open, or made.
TEST_F(BreedingSessionTest, ItsReadersSkipThePageCheckOnlyOnceItHoldsItsFile) {
    const BreedingSession unrecorded(SessionSettings{small_params(), std::nullopt}, random_,
                                     std::nullopt);
    // Without a file of its own, the session has checked nothing on its readers' behalf.
    EXPECT_EQ(unrecorded.reader_page_check(), PageCheck::WholeFile);

    const std::string folder = dir_.file("later");
    BreedingSession unmade(SessionSettings{small_params(), std::nullopt}, random_,
                           BreedingSession::NewFile{folder + "/run.zvs", false});
    unmade.start_grown();
    ASSERT_FALSE(unmade.write_failure().empty());
    EXPECT_EQ(unmade.reader_page_check(), PageCheck::WholeFile) << "no file of its own yet";
    std::filesystem::create_directory(folder);
    unmade.evolve(1);
    ASSERT_TRUE(unmade.write_failure().empty());
    EXPECT_EQ(unmade.reader_page_check(), PageCheck::DoneByJournal) << "made";

    const std::string path = dir_.file("run.zvs");
    // The temporary session ends with this statement, which frees the file for the resume that
    // follows.
    new_session()->evolve(1);
    EXPECT_EQ(BreedingSession::resume(path, random_)->reader_page_check(), PageCheck::DoneByJournal)
        << "checked at its open";
}

// A program started by recovery had never seeded the stream: its all-zero
// table bred every child of the next Evolve from lifer 0.
TEST_F(BreedingSessionTest, AReopenedSessionNeverBreedsFromAnUnseededStream) {
    const std::string path = dir_.file("run.zvs");
    new_session()->evolve(2);
    RandomStream fresh_process; // as at start-up
    ASSERT_FALSE(fresh_process.seeded());
    auto reopened = BreedingSession::resume(path, fresh_process);
    Lineage lineage;
    // The callback gets the lineage by const reference, so it is copied out to be examined after
    // the call.
    reopened->evolve(1, [&](const Population&, const Lineage& bred) { lineage = bred; });
    // The resumed session seeded the caller's own stream and not a private copy.
    EXPECT_TRUE(fresh_process.seeded());
    std::set<int> parents;
    for (const Parentage& p : lineage) {
        parents.insert(p.parent_a);
        parents.insert(p.parent_b);
    }
    // Children bred from lifer 0 alone would leave a single entry in the set.
    EXPECT_GT(parents.size(), 1u);
}

} // namespace
