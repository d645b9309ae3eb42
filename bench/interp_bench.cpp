// The interpreter in measure mode against its floor, per executed terminal.

#include "bench/corpus_runs.h"
#include "bench/ratio_report.h"
#include "interp/turtle.h"

#include <benchmark/benchmark.h>

namespace {

void BM_InterpFloor(benchmark::State& bench) {
    const CorpusRuns& runs = corpus_runs();
    for (auto _ : bench) {
        for (const auto& trace : runs.traces) {
            FlatResult result = run_flat(trace);
            benchmark::DoNotOptimize(result);
        }
    }
    bench.counters[kItemsCounter] = runs.total_steps;
}
BENCHMARK(BM_InterpFloor)->Name("interp/floor")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InterpMeasure(benchmark::State& bench) {
    // Fetched before the loop, so whatever this call costs stays out of the timed part.
    const CorpusRuns& runs = corpus_runs();
    const TurtleStart start;
    for (auto _ : bench) {
        for (const ExprNode* program : runs.programs) {
            // DoNotOptimize makes the bounds count as used; without it the compiler could drop
            // work whose result goes nowhere.
            const Rect bounds = run_turtle(nullptr, start, program, RunMode::Measure).bounds;
            benchmark::DoNotOptimize(bounds);
        }
    }
    // This is the same total as the floor's, so the ns/step ratio of the two equals the ratio of
    // their iteration times.
    bench.counters[kItemsCounter] = runs.total_steps;
}
BENCHMARK(BM_InterpMeasure)->Name("interp/measure")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
