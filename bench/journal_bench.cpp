// The journal's write of one generation: the programs' texts, their hashes
// and differences, the lifer rows and the transaction, for a generation bred
// by the driver at the default settings. Each iteration breeds a different
// child generation from the same parents (untimed), makes the parents
// current again (untimed) and then records and writes the child, so every
// iteration writes a generation the file has not seen, against its parents.
// Scoring leaves the texts for the journal as the tool's runs do; what that
// adds to the Evolve itself is measured beside it, the same Evolve with and
// without the texts.

#include "bench/evolve_bench.h"
#include "bench/ratio_report.h"
#include "evolve/evolution_driver.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "journal/session_journal.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Scored parents at the defaults and a buffer to breed their children into.
struct JournalFixture {
    PopParams params = default_pop_params();
    ProgramTexts texts;
    PopulationPtr parents;
    PopulationPtr child;
    RandomStream random;
    int iteration = 0;

    explicit JournalFixture(int lifers) {
        params.pop_size = lifers;
        parents = new_population(params);
        child = new_population(params);
        random.seed_random(0.5);
        random_population(random, parents.get());
        score_population(parents.get(), measure(false));
    }

    Scoring measure(bool with_texts) {
        return {TurtleStart{}, nullptr, with_texts ? &texts : nullptr};
    }

    // One Evolve of the parents into the child, with another stream each
    // time; returns the child.
    Population* evolve(EvolutionDriver& driver, bool with_texts) {
        random.seed_random(static_cast<double>(++iteration % 2048) / 2048.0);
        Population* current = parents.get();
        Population* other = child.get();
        driver.evolve(current, other, 1, {}, measure(with_texts));
        return current;
    }
};

void BM_JournalWrite(benchmark::State& bench, int lifers) {
    JournalFixture fixture(lifers);
    char folder[] = "/tmp/zorvane-journal-bench.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        bench.SkipWithError("no scratch folder");
        return;
    }
    {
        SessionJournal journal(std::string(folder) + "/bench.zvs", {fixture.params, 0.5});
        journal.record_created({*fixture.parents, {}, -1});
        if (!journal.flush().empty()) {
            bench.SkipWithError("the journal cannot write");
        }
        for (auto _ : bench) {
            bench.PauseTiming();
            EvolutionDriver driver(fixture.random);
            const Population* bred = fixture.evolve(driver, true);
            journal.record_current(0, JournalEvent::Continue, {*fixture.parents, {}, -1});
            const std::string made_current = journal.flush();
            bench.ResumeTiming();
            journal.record_bred({*bred, {}, -1, &fixture.texts}, driver.lineage());
            if (!made_current.empty() || !journal.flush().empty()) {
                bench.SkipWithError("the journal cannot write");
                break;
            }
        }
    }
    std::filesystem::remove_all(folder);
    bench.counters[kItemsCounter] = lifers;
}

// The Evolve the write follows, with or without scoring's texts.
void BM_EvolveForJournal(benchmark::State& bench, int lifers, bool with_texts) {
    JournalFixture fixture(lifers);
    for (auto _ : bench) {
        EvolutionDriver driver(fixture.random);
        benchmark::DoNotOptimize(fixture.evolve(driver, with_texts));
    }
    bench.counters[kItemsCounter] = lifers;
}

void register_journal() {
    for (int lifers : {48, 4800}) {
        benchmark::RegisterBenchmark(journal_write_name(lifers).c_str(), BM_JournalWrite, lifers)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (bool with_texts : {false, true}) {
            benchmark::RegisterBenchmark(journal_evolve_name(lifers, with_texts).c_str(),
                                         BM_EvolveForJournal, lifers, with_texts)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

const bool registered = (register_journal(), true);

} // namespace

std::string journal_write_name(int lifers) {
    return "journal/write/" + std::to_string(lifers);
}

std::string journal_evolve_name(int lifers, bool with_texts) {
    return "journal/evolve/" + std::to_string(lifers) + (with_texts ? "/texts" : "/plain");
}
