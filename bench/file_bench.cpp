// Reading and writing a population file of 4800 large programs, in MB/s.

#include "bench/ratio_report.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "output/pop_file.h"
#include "programs/ops.h"
#include "tests/support/written_text.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kFileLifers = 4800;
constexpr int kLargeDepth = 12; // three levels deeper than a new population's

struct FileFixture {
    PopulationPtr population;
    std::string text;

    // Seeded with a constant, so that each run of the program measures the same population and
    // text.
    FileFixture() {
        PopParams params = default_pop_params();
        params.pop_size = kFileLifers;
        params.max_depth = kLargeDepth;
        population = new_population(params);
        RandomStream random;
        random.seed_random(0.5);
        random_population(random, population.get());
        // Serves as the readers' input, and its length is the item count of all three benchmarks,
        // which makes their figures comparable byte for byte.
        text = written(*population);
    }

    static std::string written(const Population& pop) {
        return written_text([&](std::FILE* stream) { write_pop(stream, pop); });
    }
};

// Built on first use and shared by the benchmarks, which therefore must leave it unchanged. Each
// takes its reference ahead of its loop, so the growing is not timed.
const FileFixture& fixture() {
    static const FileFixture instance;
    return instance;
}

void BM_WritePopulation(benchmark::State& bench) {
    const FileFixture& f = fixture();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(FileFixture::written(*f.population));
    }
    bench.counters[kItemsCounter] = static_cast<double>(f.text.size());
}
BENCHMARK(BM_WritePopulation)->Name("file/write")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPopulation(benchmark::State& bench) {
    const FileFixture& f = fixture();
    PopParams params = default_pop_params();
    params.pop_size = kFileLifers;
    PopulationPtr target = new_population(params);
    std::string text;
    for (auto _ : bench) {
        // Freeing the programs of the previous iteration and restoring the text are preparation,
        // not reading, so the clock stands still for them.
        bench.PauseTiming();
        free_population_programs(target.get());
        text = f.text; // the reader splits its text in place
        bench.ResumeTiming();
        const int count = load_pop_text(text.data(), text.data() + text.size(), target.get());
        // A partial read would be timed as if it had covered the whole text, so the benchmark
        // reports an error instead of a figure.
        if (count != kFileLifers) {
            bench.SkipWithError("the population file did not read back whole");
            break;
        }
    }
    bench.counters[kItemsCounter] = static_cast<double>(f.text.size());
}
BENCHMARK(BM_ReadPopulation)->Name("file/read")->Unit(benchmark::kMillisecond)->UseRealTime();

// Parentheses and white space both end a name and are skipped between names, so "( FWD_10 )" holds
// the single name FWD_10.
bool ends_name(char c) {
    return c == '(' || c == ')' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The read's floor: the same bytes, token by token, each name looked up once
// in the operation table, and no tree made.
void BM_ScanPopulationTokens(benchmark::State& bench) {
    const FileFixture& f = fixture();
    for (auto _ : bench) {
        const char* p = f.text.data();
        const char* const end = p + f.text.size();
        long codes = 0;
        char name[128];
        while (p < end) {
            if (ends_name(*p)) {
                ++p;
                continue;
            }
            std::size_t length = 0;
            // Leaves one byte for the terminator, so a piece has at most 127 characters. A longer
            // name is not lost but looked up in pieces: 200 characters become 127 and then 73.
            while (p < end && !ends_name(*p) && length + 1 < sizeof name) {
                name[length++] = *p++;
            }
            name[length] = '\0';
            // The sum has no meaning of its own; handed to DoNotOptimize, it keeps the compiler
            // from dropping the look-ups.
            codes += op_code(name);
        }
        benchmark::DoNotOptimize(codes);
    }
    bench.counters[kItemsCounter] = static_cast<double>(f.text.size());
}
BENCHMARK(BM_ScanPopulationTokens)
    ->Name("file/token-scan")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
