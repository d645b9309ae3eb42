// A whole Evolve (retire step aside): scale, free, breed, every picture, scale;
// and Evolve Five Generations. Every iteration starts from the same
// generation and the same random stream, so one thread and many do the same
// work.

#include "bench/evolve_bench.h"

#include "bench/evolve_fixture.h"
#include "bench/ratio_report.h"
#include "parallel/parallel_for.h"

#include <benchmark/benchmark.h>

namespace {

// The fixture is grown and scored outside the loop, so only the breeding runs are timed. The
// counter holds the lifers whatever the generations, so in an evolve5 row one item covers five
// generations of one lifer.
void BM_Evolve(benchmark::State& bench, int lifers, int threads, int generations) {
    EvolveFixture fixture(lifers, threads);
    for (auto _ : bench) {
        fixture.evolve(generations, threads);
    }
    bench.counters[kItemsCounter] = lifers;
}

void BM_FiveEvolves(benchmark::State& bench) {
    EvolveFixture fixture(4800, hardware_threads());
    for (auto _ : bench) {
        fixture.five_evolves(hardware_threads());
    }
    bench.counters[kItemsCounter] = 4800;
}
BENCHMARK(BM_FiveEvolves)->Name(kFiveEvolvesName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Breed(benchmark::State& bench) {
    // The 1 is the thread count for scoring the starting generation, which is not timed; the
    // breeding below runs on every hardware thread.
    EvolveFixture fixture(4800, 1);
    for (auto _ : bench) {
        fixture.breed_only(hardware_threads());
    }
    bench.counters[kItemsCounter] = 4800;
}
BENCHMARK(BM_Breed)
    ->Name("evolve/4800/breeding-only")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The thread count is known only at run time and is part of the name, so these rows are registered
// by a call instead of the BENCHMARK macro.
void register_evolve() {
    const int all = hardware_threads();
    for (int lifers : {48, 480, 4800}) {
        for (int threads : {1, all}) {
            benchmark::RegisterBenchmark(evolve_name(lifers, threads, 1).c_str(), BM_Evolve, lifers,
                                         threads, 1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    for (int threads : {1, all}) {
        benchmark::RegisterBenchmark(evolve_name(480, threads, 5).c_str(), BM_Evolve, 480, threads,
                                     5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

// Initialising this constant is what runs the registration; the comma expression discards the void
// result and yields true.
const bool registered = (register_evolve(), true);

} // namespace

// Any count but 1 takes the evolve5 prefix: (480, 16, 5) gives "evolve5/480/threads:16", and 3
// generations would give that same name.
std::string evolve_name(int lifers, int threads, int generations) {
    return std::string(generations == 1 ? "evolve/" : "evolve5/") + std::to_string(lifers) +
           "/threads:" + std::to_string(threads);
}
