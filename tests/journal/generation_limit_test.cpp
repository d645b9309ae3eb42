// The journal numbers no generation past the last number a session holds.

#include "journal/session_journal.h"
#include "journal/session_schema.h"
#include "tests/journal/journal_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(GenerationLimit, NothingIsRecordedPastTheLastGenerationNumber) {
    ScratchDir dir;
    const std::string path = dir.file("run.zvs");
    RandomStream random;
    random.seed_random(0.5);
    PopulationPtr first = grown_population(random, small_params());
    {
        // The inner block ends this journal before the shell rewrites the numbers in its file.
        SessionJournal journal(path, {small_params(), 0.5});
        journal.record_created({*first, {}, -1});
        ASSERT_EQ(journal.flush(), "");
    }
    // One number left before the last.
    sqlite_shell(path, "UPDATE generation SET number = 1999999999; "
                       "UPDATE state SET generation = 1999999999;");
    std::unique_ptr<SessionJournal> journal = SessionJournal::open_existing(path);
    Lineage lineage;
    PopulationPtr next = bred_from(random, *first, &lineage);
    // 1999999999 + 1 is 2000000000, the last number itself, which is still given out.
    EXPECT_EQ(journal->record_bred({*next, {}, -1}, lineage), kMaxGeneration);
    PopulationPtr past = bred_from(random, *next, &lineage);
    // Both ways of recording are refused by an exception at the call, and the flush after them
    // still succeeds, so a refusal is not left behind as a failed write.
    EXPECT_THROW(journal->record_bred({*past, {}, -1}, lineage), SessionError);
    EXPECT_THROW(journal->record_created({*past, {}, -1}), SessionError);
    EXPECT_EQ(journal->flush(), "");
    // Two generations and two states: the created one and the bred one. The refused calls added
    // neither.
    EXPECT_EQ(sqlite_shell(path, "SELECT group_concat(number) FROM generation; "
                                 "SELECT count(*) FROM state; PRAGMA integrity_check;"),
              "1999999999,2000000000\n2\nok\n");
}

} // namespace
