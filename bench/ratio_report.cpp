/*
 * Collects one figure per benchmark name while the runs come in, and turns the figures into
 * Markdown tables at the end. ReportRuns passes each batch on to the console and keeps the time
 * and item count of the fastest repetition. Finalize then looks up the names of each comparison,
 * skips those with a missing figure, and prints the grids last. Times are held in seconds per
 * whole iteration and divided by the items only when printed.
 */
#include "bench/ratio_report.h"

#include <algorithm>
#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Skips failed runs and the aggregates, such as mean and median, that the library reports
        // beside the repetitions. The zero test protects the division below.
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) {
            continue;
        }
        const auto items = run.counters.find(kItemsCounter);
        // The name as registered, with its arguments but without "/real_time".
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) {
            name += "/" + run.run_name.args;
        }
        // The accumulated time covers all iterations, so it is divided by their number. A
        // benchmark without the items counter counts as one item, which makes its time per item
        // the time per iteration, as for the ns/call row.
        const Figure figure{run.real_accumulated_time / static_cast<double>(run.iterations),
                            items == run.counters.end() ? 1.0
                                                        : static_cast<double>(items->second.value)};
        // Of the repetitions, the fastest counts: a busy moment of the
        // machine only ever slows a run down.
        const auto known = figures_.find(name);
        if (known == figures_.end() ||
            figure.seconds_per_iteration < known->second.seconds_per_iteration) {
            figures_[name] = figure;
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fprintf(out, "\n| measurement | figure | reference | ratio |\n|---|---|---|---|\n");
    for (const Comparison& c : comparisons_) {
        const auto m = figures_.find(c.measured);
        const auto r = figures_.find(c.reference);
        if (m == figures_.end()) {
            continue;
        }
        const Figure& fm = m->second;
        const double per_item = fm.seconds_per_iteration / fm.items_per_iteration;
        // The two kinds handled here need no reference, so they come before the test for one;
        // `continue` moves on to the next comparison.
        switch (c.kind) {
        case Comparison::Throughput:
            // Millions of items per second: 5 ns per byte gives 1e-6 / 5e-9 = 200 MB/s.
            std::fprintf(out, "| %s | %.0f %s | | |\n", c.what.c_str(), 1e-6 / per_item,
                         c.unit.c_str());
            continue;
        case Comparison::PlainTime:
            std::fprintf(out, "| %s | %.2f ms | | |\n", c.what.c_str(),
                         fm.seconds_per_iteration * 1e3);
            continue;
        default:
            break;
        }
        if (r == figures_.end()) {
            continue;
        }
        const Figure& fr = r->second;
        const double ref_per_item = fr.seconds_per_iteration / fr.items_per_iteration;
        if (c.kind == Comparison::CombinedRatio) {
            const auto added = figures_.find(c.added_reference);
            if (added == figures_.end()) {
                continue;
            }
            // Both floors are divided by the measured benchmark's items, not their own, since one
            // of them counts steps and not segments. Floors of 2 ms and 1 ms over 1,000,000
            // segments make 3 ns per segment.
            const double floor_per_item =
                (fr.seconds_per_iteration + added->second.seconds_per_iteration) /
                fm.items_per_iteration;
            std::fprintf(out, "| %s | %.2f %s | %.2f %s | %.2fx |\n", c.what.c_str(),
                         per_item * 1e9, c.unit.c_str(), floor_per_item * 1e9, c.unit.c_str(),
                         per_item / floor_per_item);
        } else if (c.kind == Comparison::TimeRatio) {
            // Below 1 the measured side is the faster one: 20 ns against 100 ns prints 0.20x.
            std::fprintf(out, "| %s | %.2f %s | %.2f %s | %.2fx |\n", c.what.c_str(),
                         per_item * 1e9, c.unit.c_str(), ref_per_item * 1e9, c.unit.c_str(),
                         per_item / ref_per_item);
        } else if (c.kind == Comparison::SpeedUp) {
            // The ratio is turned round here, so the same 20 ns against 100 ns prints 5.0x faster.
            std::fprintf(out, "| %s | %.2f %s | %.2f %s | %.1fx faster |\n", c.what.c_str(),
                         per_item * 1e9, c.unit.c_str(), ref_per_item * 1e9, c.unit.c_str(),
                         ref_per_item / per_item);
        } else if (c.kind == Comparison::CeilingShare) {
            const auto ceiling = figures_.find(c.ceiling);
            const auto ceiling_reference = figures_.find(c.ceiling_reference);
            if (ceiling == figures_.end() || ceiling_reference == figures_.end()) {
                continue;
            }
            // Efficiency is the one-thread time over threads times the many-thread time. With 80
            // ms on one thread and 12.5 ms on 8 it is 80 / 100 = 80%. If the ceiling pair takes 72
            // ms and 10 ms, its efficiency is 90% and the last column shows 0.89x.
            const double efficiency = ref_per_item / (c.threads * per_item);
            const double ceiling_efficiency = ceiling_reference->second.seconds_per_iteration /
                                              (c.threads * ceiling->second.seconds_per_iteration);
            std::fprintf(out, "| %s | %.0f%% efficiency on %d | %.0f%% (the ceiling) | %.2fx |\n",
                         c.what.c_str(), 100.0 * efficiency, c.threads, 100.0 * ceiling_efficiency,
                         efficiency / ceiling_efficiency);
        } else {
            // Efficiency is the kind left over. The times shown are for whole iterations, while
            // the percentage compares times per item.
            std::fprintf(out, "| %s | %.2f ms | %.2f ms (1 thread) | %.0f%% efficiency on %d |\n",
                         c.what.c_str(), fm.seconds_per_iteration * 1e3,
                         fr.seconds_per_iteration * 1e3,
                         100.0 * ref_per_item / (c.threads * per_item), c.threads);
        }
    }
    for (const Grid& grid : grids_) {
        print(grid);
    }
}

void RatioReporter::print(const Grid& grid) const {
    // A run filtered to other benchmarks has no table to show.
    const bool any = std::any_of(grid.rows.begin(), grid.rows.end(), [&](const Grid::Row& row) {
        return std::any_of(row.cells.begin(), row.cells.end(),
                           [&](const std::string& name) { return figures_.count(name) > 0; });
    });
    if (!any) {
        return;
    }
    std::FILE* out = stdout;
    std::fprintf(out, "\n| %s (%s) |", grid.title.c_str(), grid.unit.c_str());
    for (const std::string& column : grid.columns) {
        std::fprintf(out, " %s |", column.c_str());
    }
    std::fprintf(out, "\n|---|");
    // Markdown needs one separator per column, besides the one for the row titles already printed.
    for (std::size_t c = 0; c < grid.columns.size(); ++c) {
        std::fprintf(out, "---|");
    }
    std::fprintf(out, "\n");
    for (const Grid::Row& row : grid.rows) {
        std::fprintf(out, "| %s |", row.what.c_str());
        for (const std::string& name : row.cells) {
            const auto figure = figures_.find(name);
            // The empty name is tested first, as it would not be found either and would print as a
            // blank cell.
            if (name.empty()) {
                std::fprintf(out, " %s |", grid.not_measured.c_str());
            } else if (figure == figures_.end()) {
                std::fprintf(out, " |");
            } else {
                std::fprintf(out, " %.0f |",
                             figure->second.seconds_per_iteration * 1e9 /
                                 figure->second.items_per_iteration);
            }
        }
        std::fprintf(out, "\n");
    }
}
