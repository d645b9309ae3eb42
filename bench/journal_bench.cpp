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
#include "bench/journal_fixture.h"
#include "bench/ratio_report.h"
#include "journal/session_journal.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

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
        time_journal_writes(bench, fixture, journal, 0);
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
