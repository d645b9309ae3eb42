// A whole Evolve (retire step aside): scale, free, breed, every picture, scale;
// and Evolve Five Generations. Every iteration starts from the same
// generation and the same random stream, so one thread and many do the same
// work.

#include "bench/evolve_bench.h"

#include "bench/ratio_report.h"
#include "evolve/breed.h"
#include "evolve/evolution_driver.h"
#include "evolve/fitness.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "parallel/parallel_for.h"

#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

namespace {

struct EvolveFixture {
    PopParams params = default_pop_params();
    RandomStream start;
    PopulationPtr base;
    PopulationPtr buffers[2];
    std::vector<CellImage> cells;
    std::vector<CellImage*> cell_pointers;

    EvolveFixture(int lifers, int threads) {
        params.pop_size = lifers;
        base = new_population(params);
        buffers[0] = new_population(params);
        buffers[1] = new_population(params);
        cells.resize(static_cast<std::size_t>(lifers));
        for (CellImage& cell : cells) {
            cell_pointers.push_back(&cell);
        }
        start.seed_random(0.5);
        random_population(start, base.get());
        score_population(base.get(), scoring(), threads);
    }

    Scoring scoring() { return {TurtleStart{}, cell_pointers.data()}; }

    // Breeding alone: its draws stay on one thread, in the random stream's
    // order; the children are built on all of them.
    void breed_only(int threads) {
        RandomStream random = start;
        scale_population(base.get());
        free_population_programs(buffers[0].get());
        breed_population(random, *base, buffers[0].get(), threads);
    }

    // The driver's Evolve from base: pictures only of the last generation,
    // the others scored by a measure run alone. The first generation is bred
    // from base into a buffer and from then on the two buffers take turns,
    // so that base is never written and every iteration does the same work.
    void evolve(int generations, int threads) {
        RandomStream random = start;
        EvolutionDriver driver(random, threads);
        Population* current = base.get();
        Population* other = buffers[0].get();
        driver.evolve(current, other, 1, {}, generations == 1 ? scoring() : measure_only());
        other = buffers[1].get();
        driver.evolve(current, other, generations - 1, {}, scoring());
    }
    Scoring measure_only() { return {TurtleStart{}, nullptr}; }

    // Five Evolves one after the other, each with its pictures.
    void five_evolves(int threads) {
        RandomStream random = start;
        EvolutionDriver driver(random, threads);
        Population* current = base.get();
        Population* other = buffers[0].get();
        driver.evolve(current, other, 1, {}, scoring());
        other = buffers[1].get();
        for (int e = 1; e < 5; ++e) {
            driver.evolve(current, other, 1, {}, scoring());
        }
    }
};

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

const bool registered = (register_evolve(), true);

} // namespace

std::string evolve_name(int lifers, int threads, int generations) {
    return std::string(generations == 1 ? "evolve/" : "evolve5/") + std::to_string(lifers) +
           "/threads:" + std::to_string(threads);
}
