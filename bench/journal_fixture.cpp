/*
 * Sets up scored parents, either grown from a fixed seed or filled from a recorded state, and
 * breeds children from them repeatedly without replacing them. The timed loop stops the clock
 * while it breeds a child and makes the parents current again. It then times recording the child
 * and flushing it.
 */
#include "bench/journal_fixture.h"

#include "bench/sized_params.h"
#include "evolve/fitness.h"
#include "evolve/grow.h"
#include "journal/session_file.h"
#include "journal/session_journal.h"

JournalFixture::JournalFixture(int lifers)
    : params(sized_defaults(lifers)), parents(new_population(params)),
      child(new_population(params)) {
    random.seed_random(0.5);
    random_population(random, parents.get());
    score_population(parents.get(), measure(false));
}

JournalFixture::JournalFixture(const StateRecord& state, const PopParams& session_params)
    : params(session_params), parents(new_population(params)), child(new_population(params)) {
    fill_population(state, parents.get());
    score_population(parents.get(), measure(false));
}

Population* JournalFixture::evolve(EvolutionDriver& driver, bool with_texts) {
    // Keeps the seed below 1: call 1 gives 1/2048, call 2047 gives 2047/2048 and call 2048 wraps
    // to 0.
    random.seed_random(static_cast<double>(++iteration % 2048) / 2048.0);
    // Local pointers, so the fixture's own stay put and the next call starts from the same
    // parents.
    Population* current = parents.get();
    Population* other = child.get();
    driver.evolve(current, other, 1, {}, measure(with_texts));
    return current;
}

void time_journal_writes(benchmark::State& bench, JournalFixture& fixture, SessionJournal& journal,
                         int parents_generation) {
    for (auto _ : bench) {
        bench.PauseTiming();
        EvolutionDriver driver(fixture.random);
        const Population* bred = fixture.evolve(driver, true);
        journal.record_current(parents_generation, JournalEvent::Continue,
                               {*fixture.parents, {}, -1});
        const std::string made_current = journal.flush();
        bench.ResumeTiming();
        journal.record_bred({*bred, {}, -1, &fixture.texts}, driver.lineage());
        if (!made_current.empty() || !journal.flush().empty()) {
            bench.SkipWithError("the journal cannot write");
            break;
        }
    }
}
