// Recording a session and reading it back: generations, branches, edits,
// marks, selection, lineage and the clean close.

#include "evolve/genetic_ops.h"
#include "evolve/settings.h"
#include "journal/journal_text.h"
#include "journal/session_file.h"
#include "journal/session_journal.h"
#include "programs/writer.h"
#include "tests/journal/journal_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace {

// Records sessions through the journal and checks them from outside, with a reader on the same
// path and in places the sqlite shell. A helper breeds a chain of generations and keeps the texts
// and lineages it recorded, indexed by generation, as the expected values for the read-back.
// Records reach the file by a flush, so the tests flush before they read and take an empty string
// as success. Edits and continuing add states to an existing generation, while breeding adds a
// generation. The last test covers the failure message and the choice of folder and file name.
struct RecordedRun {
    std::vector<std::vector<std::string>> texts; // by generation
    std::vector<Lineage> lineages;
};

// Generation 0 and `count` bred generations, one flush each.
RecordedRun record_run(SessionJournal& journal, int count, int turtles = 8) {
    RandomStream random;
    random.seed_random(0.5);
    RecordedRun run;
    PopulationPtr pop = grown_population(random, small_params(turtles));
    EXPECT_EQ(journal.record_created({*pop, {}, -1}), 0);
    EXPECT_EQ(journal.flush(), "");
    run.texts.push_back(texts_of(*pop));
    // Generation 0 has no parents, but it gets a default entry for each lifer so that lineages and
    // texts share the generation number as index.
    run.lineages.emplace_back(static_cast<std::size_t>(turtles), Parentage{});
    for (int g = 1; g <= count; ++g) {
        Lineage lineage;
        PopulationPtr next = bred_from(random, *pop, &lineage);
        EXPECT_EQ(journal.record_bred({*next, {}, -1}, lineage), g);
        EXPECT_EQ(journal.flush(), "");
        run.texts.push_back(texts_of(*next));
        run.lineages.push_back(lineage);
        // The next round breeds from this population, which makes a straight chain: generation g
        // has parent g - 1.
        pop = std::move(next);
    }
    return run;
}

// Each fitness weight has its own column, and reads back into its own field.
TEST(SessionJournal, EachMultiplierGoesToItsColumnAndBack) {
    ScratchDir dir;
    const std::string path = dir.file("run.zvs");
    PopParams params = small_params();
    // Six different values, so two swapped columns would show. They are multiples of 1/8, which a
    // double holds exactly, so the shell's text and the equality below need no tolerance.
    params.multipliers = {0.125, 0.25, 0.375, 0.5, 0.625, 0.75};
    {
        SessionJournal journal(path, {params, std::nullopt});
        RandomStream random;
        random.seed_random(0.5);
        EXPECT_EQ(journal.record_created({*grown_population(random, params), {}, -1}), 0);
        EXPECT_EQ(journal.flush(), "");
    }
    // Checks the columns by name, apart from the reader: a swap made alike in writing and reading
    // would cancel out in the comparison further down.
    EXPECT_EQ(sqlite_shell(path, "SELECT fwdmult, turnmult, loopmult, clrmult, rptmult, repmult "
                                 "FROM session;"),
              "0.125|0.25|0.375|0.5|0.625|0.75\n");
    SessionFile file(path);
    const FitnessMultipliers read = file.reader().settings().params.multipliers;
    const FitnessMultipliers& m = params.multipliers;
    EXPECT_EQ(
        std::vector<double>(
            {read.fwdmult, read.turnmult, read.loopmult, read.clrmult, read.rptmult, read.repmult}),
        std::vector<double>({m.fwdmult, m.turnmult, m.loopmult, m.clrmult, m.rptmult, m.repmult}));
}

TEST(SessionJournal, EveryGenerationReadsBackAsRecorded) {
    ScratchDir dir;
    const std::string path = dir.file("run.zvs");
    // The 0.25 is the seed stored in the settings. The run itself draws from a stream seeded with
    // 0.5, so the seed read back below can come only from here.
    SessionJournal journal(path, {small_params(), 0.25});
    const RecordedRun run = record_run(journal, 6);

    SessionFile file(path);
    SessionReader& reader = file.reader();
    const SessionSettings settings = reader.settings();
    EXPECT_EQ(settings.params.pop_size, 8);
    EXPECT_EQ(settings.params.pcross, default_pop_params().pcross);
    EXPECT_EQ(settings.params.multipliers.repmult, default_pop_params().multipliers.repmult);
    EXPECT_EQ(settings.seed, 0.25);
    // The journal is still open and record_closed was not called, so the session counts as not
    // cleanly closed although everything in it is flushed.
    EXPECT_FALSE(reader.closed_cleanly());

    const std::vector<GenerationRecord> generations = reader.generations();
    ASSERT_EQ(generations.size(), 7u);
    for (int g = 0; g <= 6; ++g) {
        const GenerationRecord& record = generations[static_cast<std::size_t>(g)];
        EXPECT_EQ(record.number, g);
        EXPECT_EQ(record.parent, g == 0 ? std::nullopt : std::optional<int>(g - 1));
        EXPECT_EQ(record.live, 8);
        // Fitness made up by the fixture: lifer i of generation 0 scores i,
        // each child one more than its parent a.
        EXPECT_EQ(record.worst, g == 0 ? 0.0 : g) << g;
        const StateRecord state = reader.newest_state(g);
        EXPECT_EQ(texts_of(state), run.texts[static_cast<std::size_t>(g)]) << g;
        for (std::size_t i = 0; i < state.lifers.size(); ++i) {
            const Parentage& stored = state.lifers[i].parentage;
            const Parentage& made = run.lineages[static_cast<std::size_t>(g)][i];
            EXPECT_EQ(stored.origin, made.origin);
            EXPECT_EQ(stored.parent_a, made.parent_a);
            EXPECT_EQ(stored.parent_b, made.parent_b);
            EXPECT_EQ(stored.mutated, made.mutated);
            // A program's node count equals the number of opening brackets in its text, which
            // checks the stored count against the stored program.
            EXPECT_EQ(state.lifers[i].nodes,
                      static_cast<int>(std::count(state.lifers[i].program->begin(),
                                                  state.lifers[i].program->end(), '(')));
        }
    }
    // Copies cost a reference: no more program rows than distinct texts.
    std::set<std::string> distinct;
    // The set merges a text that recurs within a generation or across generations, as an unchanged
    // copy does, so its size is the row count expected of the program table.
    for (const auto& texts : run.texts) {
        distinct.insert(texts.begin(), texts.end());
    }
    EXPECT_EQ(sqlite_shell(path, "SELECT count(*) FROM program;"),
              std::to_string(distinct.size()) + "\n");
    EXPECT_EQ(sqlite_shell(path, "PRAGMA integrity_check;"), "ok\n");
    // SQLite keeps WAL mode in the database file, so the shell sees it from its own connection.
    EXPECT_EQ(sqlite_shell(path, "PRAGMA journal_mode;"), "wal\n");
}

TEST(SessionJournal, EditsAreNewStatesOfTheirGeneration) {
    ScratchDir dir;
    const std::string path = dir.file("edits.zvs");
    SessionJournal journal(path, {small_params(), std::nullopt});
    RandomStream random;
    random.seed_random(0.75);
    PopulationPtr pop = grown_population(random, small_params());
    journal.record_created({*pop, {}, -1});
    Lineage lineage;
    PopulationPtr next = bred_from(random, *pop, &lineage);
    // The empty list of live marks stands for all lifers live, and the 2 is the selection; both
    // are checked on the bred state below.
    journal.record_bred({*next, {}, 2}, lineage);
    ASSERT_EQ(journal.flush(), "");

    std::vector<bool> live(8, true);
    live[5] = false;
    // Each edit is recorded with the whole population, marks and selection as they stand after it.
    // The program changes below therefore come before their record calls.
    journal.record_edit(JournalEvent::ShiftClick, 5, {*next, live, 5});
    mutate_program(random, &next->lifers[3].program, 3, 4, 0.75, 0.1);
    journal.record_edit(JournalEvent::MutateTurtle, 3, {*next, live, 3});
    next->lifers[6].program = Tree(pop->lifers[0].program);
    journal.record_edit(JournalEvent::Paste, 6, {*next, live, 6});
    // Changes the selection of the newest state without adding a state: below, that state is still
    // the Paste on lifer 6, but its selection is 1 and not 6.
    journal.record_selection(1);
    ASSERT_EQ(journal.flush(), "");
    // Taken after the last edit, so it holds the mutated lifer 3 and the pasted lifer 6 together,
    // as the newest state must.
    const std::vector<std::string> edited = texts_of(*next);

    SessionFile file(path);
    SessionReader& reader = file.reader();
    const StateRecord newest = reader.newest_state(1);
    EXPECT_EQ(newest.event, JournalEvent::Paste);
    EXPECT_EQ(newest.lifer, 6);
    EXPECT_EQ(newest.selection, 1);
    EXPECT_EQ(texts_of(newest), edited);
    EXPECT_FALSE(newest.lifers[5].live);
    EXPECT_TRUE(newest.lifers[4].live);
    EXPECT_EQ(newest.lifers[3].parentage.origin, LiferOrigin::Mutated);
    // A mutated lifer keeps the parents it was bred from, while a pasted one loses them and reads
    // -1.
    EXPECT_EQ(newest.lifers[3].parentage.parent_a, lineage[3].parent_a);
    EXPECT_EQ(newest.lifers[6].parentage.origin, LiferOrigin::Pasted);
    EXPECT_EQ(newest.lifers[6].parentage.parent_a, -1);
    EXPECT_EQ(newest.lifers[2].parentage.origin, LiferOrigin::Bred);
    // The generation as bred is still there, under the edits.
    const StateRecord bred = reader.state(newest.id - 3);
    EXPECT_EQ(bred.event, JournalEvent::Bred);
    EXPECT_EQ(bred.selection, 2);
    EXPECT_TRUE(bred.lifers[5].live);
    // The generation's live count follows its newest state: 8 less the shift-clicked lifer 5,
    // though all 8 were live when bred.
    EXPECT_EQ(reader.generations()[1].live, 7);
    EXPECT_EQ(reader.latest_state().id, newest.id);
}

TEST(SessionJournal, GoingOnFromAnEarlierGenerationMakesABranch) {
    ScratchDir dir;
    const std::string path = dir.file("branch.zvs");
    RecordedRun run;
    {
        SessionJournal journal(path, {small_params(), 0.5});
        run = record_run(journal, 4);
        journal.record_closed();
        ASSERT_EQ(journal.flush(), "");
    }
    EXPECT_TRUE(SessionFile(path).reader().closed_cleanly());

    const auto journal = SessionJournal::open_existing(path);
    // Reopening resumes at the last generation recorded, here the fourth bred one.
    EXPECT_EQ(journal->current_generation(), 4);
    PopParams params = small_params();
    PopulationPtr pop = new_population(params);
    {
        SessionFile file(path);
        // Takes the programs back from the file, so the branch starts from what was stored and not
        // from a population left in memory.
        fill_population(file.reader().newest_state(2), pop.get());
    }
    // Makes generation 2 current by adding a Continue state to it, so the next breeding hangs from
    // 2 and not from 4. A number the session does not hold, such as 9, is turned down with false.
    ASSERT_TRUE(journal->record_current(2, JournalEvent::Continue, {*pop, {}, -1}));
    EXPECT_FALSE(journal->record_current(9, JournalEvent::Continue, {*pop, {}, -1}));
    RandomStream random;
    random.seed_random(0.1);
    Lineage lineage;
    PopulationPtr next = bred_from(random, *pop, &lineage);
    // Numbers go on from the highest in the session, not from the parent: the child of 2 is 5, and
    // 3 and 4 stay as they were.
    EXPECT_EQ(journal->record_bred({*next, {}, -1}, lineage), 5);
    ASSERT_EQ(journal->flush(), "");

    SessionFile file(path);
    SessionReader& reader = file.reader();
    EXPECT_FALSE(reader.closed_cleanly()); // written again since the close
    const std::vector<GenerationRecord> generations = reader.generations();
    ASSERT_EQ(generations.size(), 6u);
    EXPECT_EQ(generations[5].parent, 2);
    EXPECT_EQ(generations[4].parent, 3);
    for (int g = 0; g <= 4; ++g) {
        // For generation 2 the newest state is now the Continue one. Its texts still match, since
        // it was recorded from the population just read back.
        EXPECT_EQ(texts_of(reader.newest_state(g)), run.texts[static_cast<std::size_t>(g)]);
    }
    EXPECT_EQ(texts_of(reader.newest_state(5)), texts_of(*next));
    const std::optional<StateRecord> parent = reader.parent_state(5);
    ASSERT_TRUE(parent);
    // The parent is a particular state, not just a generation: the Continue state that was bred
    // from, rather than generation 2 as first recorded.
    EXPECT_EQ(parent->event, JournalEvent::Continue);
    EXPECT_EQ(parent->generation, 2);
}

TEST(SessionJournal, ANewSessionNeverReplacesAFile) {
    ScratchDir dir;
    const std::string path = dir.file("taken.zvs");
    write_file(path, "someone's file\n");
    SessionJournal journal(path, {small_params(), std::nullopt});
    RandomStream random;
    random.seed_random(0.5);
    PopulationPtr pop = grown_population(random, small_params());
    journal.record_created({*pop, {}, -1});
    // The taken path is reported by the flush, as the system's text for EEXIST, and not by the
    // constructor or the record call. The unwritten records stay held in the journal.
    EXPECT_EQ(journal.flush(), std::strerror(EEXIST));
    EXPECT_TRUE(journal.has_unwritten());
    EXPECT_EQ(read_file(path), "someone's file\n");
}

TEST(JournalText, TheAlertAndTheSessionsFolder) {
    EXPECT_EQ(journal_failure_text("/tmp/a.zvs", "database or disk is full"),
              "Could not write the session journal '/tmp/a.zvs': database or disk is full. "
              "Breeding goes on; use Save Population to keep this generation.");
    const char* home = std::getenv("HOME");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string saved_home = home ? home : "";
    setenv("HOME", "/home/someone", 1);
    // An empty XDG_DATA_HOME counts as unset and falls back to .local/share under HOME; a filled
    // one wins over HOME.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(sessions_folder(), "/home/someone/.local/share/zorvane/sessions");
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(sessions_folder(), "/data/zorvane/sessions");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(sessions_folder(), "/home/someone/.local/share/zorvane/sessions");
    setenv("HOME", saved_home.c_str(), 1);

    ScratchDir dir;
    // The file name is built from the time in the local zone, so the zone is fixed to make the
    // expected name the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 1797626467; // 2026-12-18 20:41:07 UTC
    const std::string first = new_session_path(dir.path(), when);
    EXPECT_EQ(first, dir.file("2026-12-18 20-41-07.zvs"));
    // An empty file is enough to take the name; the same second then gets " (2)" before the
    // extension.
    write_file(first, "");
    EXPECT_EQ(new_session_path(dir.path(), when), dir.file("2026-12-18 20-41-07 (2).zvs"));
}

} // namespace
