#pragma once
// What the benchmarks need to know of every corpus program, worked out once:
// the terminals a run executes and the segments its cell picture draws.

#include "bench/line_floor.h"
#include "bench/terminal_trace.h"
#include "tests/perf/corpus.h"

#include <vector>

struct CorpusRuns {
    std::vector<Tree> programs;
    std::vector<std::vector<FlatAction>> traces;
    std::vector<std::vector<Segment>> segments; // in the 88 x 88 cell
    double total_steps = 0;
    double total_segments = 0;
};

const CorpusRuns& corpus_runs();
