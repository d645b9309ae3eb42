#pragma once
// Scored parents at the defaults (but their size), or a session's newest
// state, and a buffer to breed their children into; and the timed write of
// one such child generation after another to a journal.

#include "evolve/evolution_driver.h"
#include "evolve/program_texts.h"
#include "journal/session_records.h"

#include <benchmark/benchmark.h>

class SessionJournal;

struct JournalFixture {
    PopParams params;
    ProgramTexts texts;
    PopulationPtr parents;
    PopulationPtr child;
    RandomStream random;
    int iteration = 0;

    // A grown generation from seed 0.5.
    explicit JournalFixture(int lifers);
    // A session's state, at the session's settings.
    JournalFixture(const StateRecord& state, const PopParams& session_params);

    Scoring measure(bool with_texts) {
        return {TurtleStart{}, nullptr, with_texts ? &texts : nullptr};
    }

    // One Evolve of the parents into the child, with another stream each
    // time; returns the child.
    Population* evolve(EvolutionDriver& driver, bool with_texts);
};

// Each iteration breeds a different child generation from the parents
// (untimed), makes the parents, generation `parents_generation` of the
// journal, current again (untimed) and then records and writes the child,
// so every iteration writes a generation the file has not seen.
void time_journal_writes(benchmark::State& bench, JournalFixture& fixture, SessionJournal& journal,
                         int parents_generation);
