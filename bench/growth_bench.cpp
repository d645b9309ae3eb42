// How cost grows with the lifers and the generations of a session: Evolve
// (the driver's, on every core, from the session's newest generation), the
// journal's write of one generation into that session, Open Session, and
// the lineage of lifer 0 of the newest generation with every ancestor's
// text. Every figure is counted per lifer of the population, so that a flat
// row is one whose cost only follows the population's size. Each session is
// grown once, at first use, and kept for every repetition.

#include "bench/bred_session.h"
#include "bench/evolve_bench.h"
#include "bench/evolve_fixture.h"
#include "bench/journal_fixture.h"
#include "bench/ratio_report.h"
#include "journal/session_ancestry.h"
#include "journal/session_file.h"
#include "journal/session_journal.h"
#include "parallel/parallel_for.h"
#include "session/breeding_session.h"

#include <map>
#include <memory>
#include <utility>

namespace {

using Size = std::pair<int, int>; // lifers, generations

BredSession& grown(Size size) {
    static std::map<Size, std::unique_ptr<BredSession>> sessions;
    std::unique_ptr<BredSession>& session = sessions[size];
    if (!session) {
        session = std::make_unique<BredSession>(size.first, size.second);
    }
    return *session;
}

StateRecord newest_of(SessionFile& file) {
    return file.reader().newest_state(file.reader().newest_generation());
}

EvolveFixture& evolve_fixture(Size size) {
    static std::map<Size, std::unique_ptr<EvolveFixture>> fixtures;
    std::unique_ptr<EvolveFixture>& fixture = fixtures[size];
    if (!fixture) {
        SessionFile file(grown(size).path);
        fixture = std::make_unique<EvolveFixture>(newest_of(file), file.reader().settings().params,
                                                  hardware_threads());
    }
    return *fixture;
}

void BM_GrowthEvolve(benchmark::State& bench, Size size) {
    EvolveFixture& fixture = evolve_fixture(size);
    for (auto _ : bench) {
        fixture.evolve(1, hardware_threads());
    }
    bench.counters[kItemsCounter] = size.first;
}

// Into a copy of the session, so that the session itself stays as grown;
// the copy and its parents are kept for every repetition, each adding the
// generations it wrote.
struct JournalWrites {
    std::unique_ptr<JournalFixture> fixture;
    std::unique_ptr<SessionJournal> journal;
};

JournalWrites& journal_writes(Size size) {
    // Grown first, so that the session's folder outlives the journal in it.
    const BredSession& session = grown(size);
    static std::map<Size, JournalWrites> writes;
    JournalWrites& cell = writes[size];
    if (!cell.journal) {
        const std::string copy = session.copy("journal-write.zvs");
        {
            SessionFile file(copy);
            cell.fixture =
                std::make_unique<JournalFixture>(newest_of(file), file.reader().settings().params);
        }
        cell.journal = SessionJournal::open_existing(copy);
    }
    return cell;
}

void BM_GrowthJournalWrite(benchmark::State& bench, Size size) {
    JournalWrites& cell = journal_writes(size);
    time_journal_writes(bench, *cell.fixture, *cell.journal, size.second);
    bench.counters[kItemsCounter] = size.first;
}

void BM_GrowthOpen(benchmark::State& bench, Size size) {
    const std::string& path = grown(size).path;
    RandomStream random;
    random.seed_random(0.5);
    for (auto _ : bench) {
        benchmark::DoNotOptimize(BreedingSession::resume(path, random));
    }
    bench.counters[kItemsCounter] = size.first;
}

void BM_GrowthLineage(benchmark::State& bench, Size size) {
    const std::string& path = grown(size).path;
    for (auto _ : bench) {
        SessionFile file(path);
        AncestryWalk walk(file.reader(), size.second, 0, Texts::All);
        while (const std::optional<AncestorGeneration> generation = walk.next()) {
            benchmark::DoNotOptimize(generation->state.lifers.data());
        }
    }
    bench.counters[kItemsCounter] = size.first;
}

void register_growth() {
    void (*const runs[])(benchmark::State&, Size) = {BM_GrowthEvolve, BM_GrowthJournalWrite,
                                                     BM_GrowthOpen, BM_GrowthLineage};
    static_assert(std::size(runs) == std::size(kGrowthRows));
    for (std::size_t row = 0; row < std::size(runs); ++row) {
        for (const int lifers : kGrowthLifers) {
            for (const int generations : kGrowthGenerations) {
                if (growth_too_slow(kGrowthRows[row], lifers, generations)) {
                    continue;
                }
                benchmark::RegisterBenchmark(
                    growth_name(kGrowthRows[row], lifers, generations).c_str(), runs[row],
                    Size{lifers, generations})
                    // A few iterations are enough for a table of ratios
                    // between cells, and keep the table within minutes.
                    ->MinTime(0.05)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
}

const bool registered = (register_growth(), true);

} // namespace

// A session of 4800 lifers bred for 1000 generations would take minutes
// to grow, and one lineage walk past 48 000 lifer-generations (480 x 1000,
// 4800 x 100) a minute or more: each more than the whole table's budget.
bool growth_too_slow(const std::string& row, int lifers, int generations) {
    return (lifers == 4800 && generations == 1000) ||
           (row == "lineage" && lifers * generations > 48 * 1000);
}

std::string growth_name(const std::string& row, int lifers, int generations) {
    return "growth/" + row + "/" + std::to_string(lifers) + "x" + std::to_string(generations);
}
