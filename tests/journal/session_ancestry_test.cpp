// A lifer's ancestry read back from a session: through the parents whose
// programs it is made of, not every parent drawn for it.

#include "journal/session_ancestry.h"
#include "journal/session_file.h"
#include "journal/session_journal.h"
#include "tests/journal/journal_fixture.h"

#include <gtest/gtest.h>

namespace {

// Writes one session of three generations, ten lifers wide, then asks for the ancestry of every
// lifer in generation 2 and compares it with a table. Row i of the table serves twice: its
// parentage goes into the second bred lineage and, where it names an edit, that edit is recorded
// on lifer i. The same population is recorded throughout, so the expected lists follow from
// recorded parentage and events, not from differing programs.
constexpr int kTurtles = 10;

// Generation 1: lifer k a copy of k + 1 with partner k + 5, but lifer 1
// crossed from 6 and 7.
Lineage first_lineage() {
    Lineage lineage;
    for (int k = 0; k < kTurtles; ++k) {
        lineage.push_back(
            {LiferOrigin::Bred, (k + 1) % kTurtles, (k + 5) % kTurtles, false, false});
    }
    // Gives row 0 a crossed parent one generation up: its parents 1 and 2 lead to 6 and 7 and to
    // 3, hence {3, 6, 7}. As a copy, lifer 1 would lead to 2 alone.
    lineage[1] = {LiferOrigin::Bred, 6, 7, true, false};
    return lineage;
}

struct Case {
    const char* what;
    Parentage bred; // as generation 2 was bred
    JournalEvent edit;
    // Numbers ascend whatever the order of the parents: 9 crossed with 0 gives {0, 9}. A pasted,
    // loaded or fresh lifer has just its own list.
    std::vector<std::vector<int>> ancestry; // lifers by generation, 2 down to 0
};

TEST(SessionAncestry, GoesBackThroughTheParentsInherited) {
    const auto bred = [](int a, int b, bool crossed, bool mutated) {
        return Parentage{LiferOrigin::Bred, a, b, crossed, mutated};
    };
    // Lifer i of generation 2 is case i.
    const Case cases[kTurtles] = {
        {"crossed", bred(1, 2, true, false), JournalEvent::Bred, {{0}, {1, 2}, {3, 6, 7}}},
        {"crossed, mutated", bred(3, 4, true, true), JournalEvent::Bred, {{1}, {3, 4}, {4, 5}}},
        {"crossed with itself", bred(5, 5, true, false), JournalEvent::Bred, {{2}, {5}, {6}}},
        {"copied", bred(6, 7, false, false), JournalEvent::Bred, {{3}, {6}, {7}}},
        {"copied, mutated", bred(7, 8, false, true), JournalEvent::Bred, {{4}, {7}, {8}}},
        {"copied, then Mutate Turtle",
         bred(8, 9, false, false),
         JournalEvent::MutateTurtle,
         {{5}, {8}, {9}}},
        {"crossed, then Mutate Turtle",
         bred(9, 0, true, false),
         JournalEvent::MutateTurtle,
         {{6}, {0, 9}, {0, 1}}},
        {"pasted", bred(1, 2, true, false), JournalEvent::Paste, {{7}}},
        {"loaded", bred(3, 4, false, false), JournalEvent::LoadTurtle, {{8}}},
        {"fresh", Parentage{}, JournalEvent::Bred, {{9}}},
    };
    ScratchDir dir;
    const std::string path = dir.file("run.zvs");
    {
        SessionJournal journal(path, {small_params(kTurtles), std::nullopt});
        RandomStream random;
        random.seed_random(0.5);
        const PopulationPtr pop = grown_population(random, small_params(kTurtles));
        journal.record_created({*pop, {}, -1});
        journal.record_bred({*pop, {}, -1}, first_lineage());
        Lineage second;
        for (const Case& c : cases) {
            second.push_back(c.bred);
        }
        journal.record_bred({*pop, {}, -1}, second);
        for (int i = 0; i < kTurtles; ++i) {
            // Bred stands for no edit. Rows 5 to 8 each add a further state to generation 2, so
            // what one edit did to its lifer has to survive the later ones.
            if (cases[i].edit != JournalEvent::Bred) {
                journal.record_edit(cases[i].edit, i, {*pop, {}, -1});
            }
        }
        ASSERT_EQ(journal.flush(), "");
    }
    SessionFile file(path);
    for (int i = 0; i < kTurtles; ++i) {
        const Case& c = cases[i];
        const std::vector<AncestorGeneration> ancestry =
            lifer_ancestry(file.reader(), 2, i, Texts::None);
        std::vector<std::vector<int>> lifers;
        for (const AncestorGeneration& generation : ancestry) {
            // The lists gathered so far give the generation due: 2 with none, then 1, then 0.
            EXPECT_EQ(generation.state.generation, 2 - static_cast<int>(lifers.size())) << c.what;
            lifers.push_back(generation.lifers);
        }
        EXPECT_EQ(lifers, c.ancestry) << c.what;
    }
}

} // namespace
