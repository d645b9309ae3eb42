#pragma once
// Google Benchmark's console output, followed by a table that sets every
// measurement against its floor or baseline from the same run.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// A benchmark reports its work per iteration in the counter "items"; what one
// item is (a step, a segment, a byte, a lifer) is the comparison's unit.
inline constexpr const char* kItemsCounter = "items";

struct Comparison {
    std::string what;      // row title
    std::string measured;  // benchmark name
    std::string reference; // benchmark name of the floor or baseline
    std::string unit;      // "ns/step", "MB/s", ...
    enum Kind {
        TimeRatio, // measured time per item / reference time per item
        // measured time / (reference + added_reference time), per iteration:
        // two floors of the same work together
        CombinedRatio,
        SpeedUp,    // reference time / measured time
        Efficiency, // reference (one thread) time / (threads x measured time)
        // the Efficiency of measured against reference, over that of
        // ceiling against ceiling_reference: the share of what the machine
        // allows
        CeilingShare,
        Throughput, // measured items per second / 1e6, no reference
        PlainTime   // measured time per iteration in ms, no reference
    } kind;
    int threads = 1;                    // Efficiency and CeilingShare
    std::string added_reference = {};   // CombinedRatio only
    std::string ceiling = {};           // CeilingShare only
    std::string ceiling_reference = {}; // CeilingShare only
};

// A table of time per item, a row per measurement and a column per size,
// printed after the comparisons, so that a reader sees along a row where
// the cost stops following the items alone.
struct Grid {
    std::string title;
    std::string unit;                 // "ns/lifer"
    std::vector<std::string> columns; // column titles
    struct Row {
        std::string what;
        std::vector<std::string> cells; // benchmark names; empty: not measured
    };
    std::vector<Row> rows;
    std::string not_measured; // what an empty cell shows
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Comparison> comparisons, std::vector<Grid> grids = {})
        : comparisons_(std::move(comparisons)), grids_(std::move(grids)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Figure {
        double seconds_per_iteration;
        double items_per_iteration;
    };
    void print(const Grid& grid) const;
    std::vector<Comparison> comparisons_;
    std::vector<Grid> grids_;
    std::map<std::string, Figure> figures_;
};
