// The journal's write of one generation: the programs' texts, their hashes
// and differences, the lifer rows and the transaction, for a generation bred
// by the driver at the default settings. Each iteration breeds a different
// child generation from the same parents (untimed), makes the parents
// current again (untimed) and then records and writes the child, so every
// iteration writes a generation the file has not seen, against its parents.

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

void BM_JournalWrite(benchmark::State& bench, int lifers) {
    PopParams params = default_pop_params();
    params.pop_size = lifers;
    const FitnessMultipliers multipliers = fitness_multipliers(params);
    TurtleState turtle = initial_turtle_state();
    const Scoring measure{&turtle, multipliers, nullptr};
    PopulationPtr parents = new_population(params);
    PopulationPtr child = new_population(params);
    RandomStream random;
    random.seed_random(0.5);
    random_population(random, parents.get());
    score_population(parents.get(), measure);

    char folder[] = "/tmp/zorvane-journal-bench.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        bench.SkipWithError("no scratch folder");
        return;
    }
    {
        SessionJournal journal(std::string(folder) + "/bench.zvs", {params, 0.5});
        journal.record_created({*parents, {}, -1});
        if (!journal.flush().empty()) {
            bench.SkipWithError("the journal cannot write");
        }
        int iteration = 0;
        for (auto _ : bench) {
            bench.PauseTiming();
            random.seed_random(static_cast<double>(++iteration % 2048) / 2048.0);
            EvolutionDriver driver(random);
            Population* current = parents.get();
            Population* other = child.get();
            driver.evolve(current, other, 1, {}, measure);
            journal.record_current(0, JournalEvent::Continue, {*parents, {}, -1});
            const std::string made_current = journal.flush();
            bench.ResumeTiming();
            journal.record_bred({*current, {}, -1}, driver.lineage());
            if (!made_current.empty() || !journal.flush().empty()) {
                bench.SkipWithError("the journal cannot write");
                break;
            }
        }
    }
    std::filesystem::remove_all(folder);
    bench.counters[kItemsCounter] = lifers;
}

void register_journal() {
    for (int lifers : {48, 4800}) {
        benchmark::RegisterBenchmark(journal_write_name(lifers).c_str(), BM_JournalWrite, lifers)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

const bool registered = (register_journal(), true);

} // namespace

std::string journal_write_name(int lifers) {
    return "journal/write/" + std::to_string(lifers);
}
