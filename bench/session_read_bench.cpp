// Reading sessions back, each against its floor in the same run: Open
// Session and the History window's first read of 9 generations of 4800
// lifers against exporting the newest generation (reading it and writing
// its population file); a lineage of generation 1000 and the Lineage
// window's first screen against decoding the same programs once each.

#include "bench/bred_session.h"
#include "bench/evolve_bench.h"
#include "bench/ratio_report.h"
#include "journal/session_ancestry.h"
#include "output/file_report.h"
#include "output/pop_file.h"
#include "session/breeding_session.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// 4800 lifers, generations 0 to 8.
BredSession& wide_session() {
    static BredSession session(4800, 8);
    return session;
}

// 48 lifers, generations 0 to 1000.
constexpr int kLongGeneration = 1000;
BredSession& long_session() {
    static BredSession session(48, kLongGeneration);
    return session;
}

// The Lineage window's first screen: its first rows of tiles.
constexpr std::size_t kFirstScreenRows = 6;

struct QuietReport : FileReport {
    void alert(const std::string&) override {}
    void status(const std::string&) override {}
};

void BM_ExportNewest(benchmark::State& bench) {
    const BredSession& session = wide_session();
    QuietReport report;
    for (auto _ : bench) {
        SessionFile file(session.path);
        const StateRecord state = file.reader().newest_state(file.reader().newest_generation());
        PopParams params = file.reader().settings().params;
        const PopulationPtr pop = new_population(params);
        fill_population(state, pop.get());
        if (!save_pop_file(session.folder + "/export.lpf", *pop, report)) {
            bench.SkipWithError("cannot write the population file");
            break;
        }
    }
    bench.counters[kItemsCounter] = 4800;
}

void BM_OpenSession(benchmark::State& bench) {
    const BredSession& session = wide_session();
    RandomStream random;
    random.seed_random(0.5);
    for (auto _ : bench) {
        benchmark::DoNotOptimize(BreedingSession::resume(session.path, random));
    }
    bench.counters[kItemsCounter] = 4800;
}

// What History reads when it opens: every generation's figures, the newest
// generation's grid and each generation's fittest lifer for its picture,
// from its session's own file, which it opens without the page check.
void BM_HistoryOpen(benchmark::State& bench) {
    const BredSession& session = wide_session();
    for (auto _ : bench) {
        SessionFile file(session.path, PageCheck::DoneByJournal);
        SessionReader& reader = file.reader();
        const std::vector<GenerationRecord> generations = reader.generations();
        benchmark::DoNotOptimize(reader.newest_state(generations.back().number, Texts::All));
        for (const GenerationRecord& g : generations) {
            StateRecord state = reader.newest_state(g.number, Texts::None);
            const auto fittest = std::max_element(
                state.lifers.begin(), state.lifers.end(),
                [](const LiferRecord& a, const LiferRecord& b) { return a.fitness < b.fitness; });
            reader.read_texts(state, {static_cast<int>(fittest - state.lifers.begin())});
        }
    }
    bench.counters[kItemsCounter] = 4800;
}

// The program ids of the lineage of lifer 0 of generation 1000, by
// generation from the newest; rows limits it to the first rows.
std::vector<std::vector<std::int64_t>> lineage_programs(std::size_t rows) {
    SessionFile file(long_session().path);
    std::vector<std::vector<std::int64_t>> ids;
    AncestryWalk walk(file.reader(), kLongGeneration, 0, Texts::None);
    while (ids.size() < rows) {
        const std::optional<AncestorGeneration> ancestors = walk.next();
        if (!ancestors) {
            break;
        }
        std::vector<std::int64_t>& row = ids.emplace_back();
        for (const int i : ancestors->lifers) {
            if (const auto& id = ancestors->state.lifers[static_cast<std::size_t>(i)].program_id) {
                row.push_back(*id);
            }
        }
    }
    return ids;
}

// The distinct programs of the lineage's first rows, oldest first.
std::vector<std::int64_t> lineage_ids(std::size_t rows) {
    std::vector<std::int64_t> ids;
    for (const std::vector<std::int64_t>& row : lineage_programs(rows)) {
        ids.insert(ids.end(), row.begin(), row.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::size_t distinct_programs(std::size_t rows) {
    return lineage_ids(rows).size();
}

// The floor: the same programs decoded once each, oldest first, so that
// each one's base is at hand when it is decoded, the file opened as the
// run it is the floor of opens it.
void decode_once(benchmark::State& bench, std::size_t rows, PageCheck pages) {
    const std::vector<std::int64_t> ids = lineage_ids(rows);
    const BredSession& session = long_session();
    for (auto _ : bench) {
        SessionFile file(session.path, pages);
        for (const std::int64_t id : ids) {
            benchmark::DoNotOptimize(file.reader().program_texts(0, {id}));
        }
    }
    bench.counters[kItemsCounter] = static_cast<double>(ids.size());
}

// Checked whole at its open, as zorvane-cli lineage opens it.
void BM_LineageDecodeFloor(benchmark::State& bench) {
    decode_once(bench, SIZE_MAX, PageCheck::WholeFile);
}

// Not checked at its open, as the Lineage window opens its session's file.
void BM_FirstScreenDecodeFloor(benchmark::State& bench) {
    decode_once(bench, kFirstScreenRows, PageCheck::DoneByJournal);
}

// zorvane-cli lineage without its JSON: the walk with every ancestor's text.
// Counted as its floor counts, by distinct program, so that the ratio is
// that of the two runs.
void BM_Lineage(benchmark::State& bench) {
    const BredSession& session = long_session();
    for (auto _ : bench) {
        SessionFile file(session.path);
        AncestryWalk walk(file.reader(), kLongGeneration, 0, Texts::All);
        while (const std::optional<AncestorGeneration> generation = walk.next()) {
            benchmark::DoNotOptimize(generation->state.lifers.data());
        }
    }
    bench.counters[kItemsCounter] = static_cast<double>(distinct_programs(SIZE_MAX));
}

// The Lineage window's reading until its first screen is drawn: every
// row's parentage, then the texts of the first rows' tiles. It opens the
// file its session's journal holds and checked, so without the page check.
void BM_LineageFirstScreen(benchmark::State& bench) {
    const BredSession& session = long_session();
    for (auto _ : bench) {
        SessionFile file(session.path, PageCheck::DoneByJournal);
        std::vector<AncestorGeneration> ancestry =
            lifer_ancestry(file.reader(), kLongGeneration, 0, Texts::None);
        for (std::size_t row = 0; row < std::min(kFirstScreenRows, ancestry.size()); ++row) {
            file.reader().read_texts(ancestry[row].state, ancestry[row].lifers);
        }
    }
    bench.counters[kItemsCounter] = static_cast<double>(distinct_programs(kFirstScreenRows));
}

void register_session_reads() {
    const auto add = [](const char* name, void (*run)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    add(kSessionExportName, BM_ExportNewest);
    add(kSessionOpenName, BM_OpenSession);
    add(kHistoryOpenName, BM_HistoryOpen);
    add(kLineageDecodeName, BM_LineageDecodeFloor);
    add(kLineageName, BM_Lineage);
    add(kFirstScreenDecodeName, BM_FirstScreenDecodeFloor);
    add(kLineageFirstScreenName, BM_LineageFirstScreen);
}

const bool registered = (register_session_reads(), true);

} // namespace
