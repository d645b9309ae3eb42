/*
 * Checks that a BreedingSession keeps chosen programs as favourites, and that its list and its
 * file agree after each change. Records are reduced to Kept values, so one expected list can be
 * compared with the session's favourites and with those that kept_in_file reads through a
 * SessionFile of its own. Keeping and letting go are the same call, toggle_favourite, and count as
 * steps for undo and redo. The later tests change the file with SQL to see how older or damaged
 * contents are read.
 */
#include "evolve/settings.h"
#include "journal/session_file.h"
#include "programs/writer.h"
#include "session/breeding_session.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sqlite_shell.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

PopParams small_params() {
    PopParams params = pop_params_from(default_pop_settings());
    params.pop_size = 12;
    return params;
}

// A favourite as the tests compare it: where it was kept and what it held.
struct Kept {
    int generation;
    int lifer;
    std::string program;
    bool operator==(const Kept&) const = default;
};

std::vector<Kept> kept(const std::vector<FavouriteRecord>& favourites) {
    std::vector<Kept> all;
    for (const FavouriteRecord& f : favourites) {
        // A record without a program is given a marker text, since there is nothing to
        // dereference.
        all.push_back({f.generation, f.lifer, f.program ? *f.program : "(none)"});
    }
    return all;
}

std::vector<Kept> kept_in_file(const std::string& path) {
    SessionFile file(path);
    return kept(file.reader().favourites());
}

// The lifer must hold a program and its index must be in range; neither is checked here.
std::string program_of(const BreedingSession& session, int lifer) {
    return expr_line_text(session.current()->lifers[lifer].program);
}

class FavouritesTest : public ::testing::Test {
protected:
    FavouritesTest() { random_.seed_random(0.4375); }

    std::unique_ptr<BreedingSession> new_session() {
        auto session =
            std::make_unique<BreedingSession>(SessionSettings{small_params(), std::nullopt},
                                              random_, BreedingSession::NewFile{path_, false});
        session->start_grown();
        return session;
    }

    ScratchDir dir_;
    // Members are initialised in the order they are declared, so the folder has to stand above the
    // path taken from it.
    std::string path_ = dir_.file("run.zvs");
    RandomStream random_;
};

TEST_F(FavouritesTest, KeepingAndLettingGoAreStepsThatUndoAndRedoGiveBack) {
    auto session = new_session();
    session->evolve(1);
    // The text and the fitness are taken now, because the next evolve replaces the current lifers.
    const Kept seven{1, 7, program_of(*session, 7)};
    const double fitness = session->current()->lifers[7].fitness;
    ASSERT_TRUE(session->toggle_favourite(7));
    EXPECT_TRUE(session->is_favourite(7));
    EXPECT_FALSE(session->is_favourite(6));
    session->evolve(1);
    const Kept two{2, 2, program_of(*session, 2)};
    ASSERT_TRUE(session->toggle_favourite(2));
    EXPECT_EQ(kept(session->favourites()), (std::vector<Kept>{seven, two}));
    // The fitness is the one from generation 1, although the session has since moved on to
    // generation 2.
    EXPECT_EQ(session->favourites().front().fitness, fitness);
    EXPECT_FALSE(session->is_favourite(7)); // kept in generation 1, not this one
    EXPECT_EQ(kept_in_file(path_), kept(session->favourites()));

    ASSERT_TRUE(session->toggle_favourite(2)); // the same key lets it go
    EXPECT_FALSE(session->is_favourite(2));
    EXPECT_EQ(kept_in_file(path_), std::vector<Kept>{seven});

    const std::vector<std::string> undone{"Let Go", "Keep as Favourite", "Evolve",
                                          "Keep as Favourite"};
    // One list for each undo. Taking back "Let Go" returns the second favourite, and taking back
    // "Evolve" changes nothing, so {seven} appears twice.
    const std::vector<std::vector<Kept>> after{{seven, two}, {seven}, {seven}, {}};
    for (std::size_t k = 0; k < undone.size(); ++k) {
        EXPECT_EQ(session->undo(), undone[k]);
        EXPECT_EQ(kept(session->favourites()), after[k]) << "after undo " << k + 1;
        // The file has to follow each undo at once, without waiting for another command.
        EXPECT_EQ(kept_in_file(path_), after[k]) << "after undo " << k + 1;
    }
    // All four steps are undone here, so the first redo is the oldest one, the keeping of lifer 7.
    EXPECT_EQ(session->redo(), "Keep as Favourite");
    EXPECT_TRUE(session->is_favourite(7));
    EXPECT_EQ(kept_in_file(path_), std::vector<Kept>{seven});
    // A command after the Undo keeps what the state it starts from shows.
    session->flip_mark(3);
    EXPECT_EQ(kept_in_file(path_), std::vector<Kept>{seven});
}

TEST_F(FavouritesTest, AFavouriteIsTheProgramAsKeptAndAnEditedLiferIsKeptAnew) {
    auto session = new_session();
    const Kept before{0, 4, program_of(*session, 4)};
    ASSERT_TRUE(session->toggle_favourite(4));
    ASSERT_TRUE(session->mutate(4));
    // Had the mutation left the text as it was, the checks below would prove nothing, so the test
    // stops here.
    ASSERT_NE(program_of(*session, 4), before.program);
    // Generation and lifer are still 0 and 4; the changed program alone makes it no favourite.
    EXPECT_FALSE(session->is_favourite(4));
    // This adds a second record for the same place. The first one stays, with the program from
    // before the mutation.
    ASSERT_TRUE(session->toggle_favourite(4));
    EXPECT_EQ(kept(session->favourites()),
              (std::vector<Kept>{before, {0, 4, program_of(*session, 4)}}));
}

TEST_F(FavouritesTest, AReopenedSessionGoesOnWithItsFavourites) {
    std::vector<Kept> favourites;
    {
        // The session ends with this scope, so the resume below can become the file's writer.
        auto session = new_session();
        session->evolve(1);
        ASSERT_TRUE(session->toggle_favourite(5));
        ASSERT_TRUE(session->toggle_favourite(0));
        favourites = kept(session->favourites());
    }
    auto reopened = BreedingSession::resume(path_, random_);
    EXPECT_EQ(kept(reopened->favourites()), favourites);
    EXPECT_TRUE(reopened->is_favourite(5));
    // A favourite read from the file can be let go like one kept in this session, and undo gives
    // it back.
    ASSERT_TRUE(reopened->toggle_favourite(5));
    EXPECT_FALSE(reopened->is_favourite(5));
    EXPECT_EQ(reopened->undo(), "Let Go");
    EXPECT_TRUE(reopened->is_favourite(5));
}

TEST_F(FavouritesTest, ALiferWithoutAProgramOrASessionWithoutAFileKeepsNothing) {
    // Given no file at all, so there is nowhere to keep a favourite.
    BreedingSession unrecorded(SessionSettings{small_params(), std::nullopt}, random_,
                               std::nullopt);
    unrecorded.start_grown();
    EXPECT_FALSE(unrecorded.toggle_favourite(1));
    EXPECT_TRUE(unrecorded.favourites().empty());

    auto session = new_session();
    // Lifer 3 is left with an empty tree, so there is no program to keep.
    session->put_program(3, Tree(), JournalEvent::Paste);
    EXPECT_FALSE(session->toggle_favourite(3));
    EXPECT_FALSE(session->toggle_favourite(-1));
    // One past the end: 12 programs have the indexes 0 to 11.
    EXPECT_FALSE(session->toggle_favourite(12));
    EXPECT_FALSE(session->can_redo());
    EXPECT_TRUE(kept_in_file(path_).empty());
}

TEST_F(FavouritesTest, AVersionOneFileTakesTheTableWithItsFirstFavourite) {
    {
        auto session = new_session();
        session->evolve(1);
    }
    sqlite_shell(path_, "DROP TABLE step; DROP TABLE file_used; DROP TABLE favourite; "
                        "PRAGMA user_version = 1;");
    // A missing favourite table reads as an empty list and not as an error.
    EXPECT_TRUE(kept_in_file(path_).empty());
    auto reopened = BreedingSession::resume(path_, random_);
    ASSERT_TRUE(reopened->toggle_favourite(9));
    EXPECT_EQ(kept_in_file(path_), kept(reopened->favourites()));
    // By the time the first favourite is in, the file is marked as version 2.
    EXPECT_EQ(sqlite_shell(path_, "PRAGMA user_version;"), "2\n");
}

TEST_F(FavouritesTest, AFavouriteRowThatDoesNotFitIsReportedAsDamage) {
    {
        auto session = new_session();
        // Leaves one row, for lifer 2, which the UPDATE statements below alter.
        ASSERT_TRUE(session->toggle_favourite(2));
    }
    // The newest state exists, so in the first case the missing state 999 is the only thing wrong
    // with the row.
    const std::string holder = "(SELECT max(id) FROM state)";
    const std::pair<const char*, std::string> cases[] = {
        {"a kept state that is not there", "INSERT INTO favourite VALUES (" + holder + ", 999, 2)"},
        {"a lifer out of range", "UPDATE favourite SET lifer = 12"},
        {"a lifer as text", "UPDATE favourite SET lifer = 'two'"},
    };
    for (const auto& [what, sql] : cases) {
        const std::string damaged = dir_.file("damaged.zvs");
        // copy_file throws when its target exists. A fresh copy for each case also keeps one
        // case's damage out of the next.
        std::filesystem::remove(damaged);
        std::filesystem::copy_file(path_, damaged);
        sqlite_shell(damaged, sql + ";");
        try {
            // Opening and reading both stand inside the try, so the damage may be reported by
            // either.
            SessionFile file(damaged);
            file.reader().favourites();
            ADD_FAILURE() << what << " was read";
        } catch (const SessionError& error) {
            EXPECT_NE(std::string(error.what()).find("damaged"), std::string::npos)
                << what << ": " << error.what();
        }
    }
}

} // namespace
