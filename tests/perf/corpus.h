#pragma once
// The fixed programs that the benchmarks time and the exactness tests compare
// on: 1000 trees grown from seed 0.5 at a new population's default settings,
// then a few built to stress one part of the work each.

#include "programs/tree.h"

#include <string>
#include <vector>

inline constexpr int kGrownCorpusSize = 1000;

struct CorpusEntry {
    std::string name; // "grown/17", "nested-repeat-cap", ...
    Tree program;
};

class Corpus {
public:
    Corpus();

    std::vector<CorpusEntry> entries; // the grown ones first, in growing order
};

// Built once and kept for the whole process.
const Corpus& corpus();

// The pathological programs alone, each built afresh.
std::vector<CorpusEntry> pathological_programs();
