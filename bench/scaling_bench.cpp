// The machine's own ceiling for work on several threads: the same fixed set of
// measure runs, each thread on programs that stay in its caches and share
// nothing written, on one thread and on every core. What the Evolve
// benchmarks lose beyond this is ours; what this loses is the machine's
// (clock, shared cores, other load).

#include "bench/corpus_runs.h"
#include "bench/evolve_bench.h"
#include "bench/ratio_report.h"
#include "interp/turtle.h"
#include "parallel/parallel_for.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRuns = 8192;

void BM_ComputeScaling(benchmark::State& bench, int threads) {
    const CorpusRuns& runs = corpus_runs();
    for (auto _ : bench) {
        parallel_for(kRuns, threads, [&](int item, int) {
            // The first 64 grown programs, again and again.
            const Rect bounds =
                run_turtle(nullptr, TurtleStart{},
                           runs.programs[static_cast<std::size_t>(item % 64)], RunMode::Measure)
                    .bounds;
            benchmark::DoNotOptimize(bounds);
        });
    }
    bench.counters[kItemsCounter] = kRuns;
}

void register_scaling() {
    for (int threads : {1, hardware_threads()}) {
        benchmark::RegisterBenchmark(scaling_name(threads).c_str(), BM_ComputeScaling, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

const bool registered = (register_scaling(), true);

} // namespace

std::string scaling_name(int threads) {
    return "scaling/compute-only/threads:" + std::to_string(threads);
}
