// What one parallel_for call costs by itself: an empty call on every thread,
// on the pool, against starting and joining the same threads for it.

#include "bench/evolve_bench.h"
#include "bench/ratio_report.h"
#include "parallel/parallel_for.h"

#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

namespace {

void BM_EmptyCallOnPool(benchmark::State& bench) {
    const int all = hardware_threads();
    for (auto _ : bench) {
        parallel_for(all, all, [](int item, int) { benchmark::DoNotOptimize(item); });
    }
}
BENCHMARK(BM_EmptyCallOnPool)->Name(kEmptyCallName)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EmptyCallOnStartedThreads(benchmark::State& bench) {
    const int all = hardware_threads();
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(all));
    for (auto _ : bench) {
        for (int worker = 1; worker < all; ++worker) {
            helpers.emplace_back([worker] { benchmark::DoNotOptimize(worker); });
        }
        benchmark::DoNotOptimize(all);
        for (std::thread& helper : helpers) {
            helper.join();
        }
        helpers.clear();
    }
}
BENCHMARK(BM_EmptyCallOnStartedThreads)
    ->Name(kThreadStartsName)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
