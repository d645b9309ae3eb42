#pragma once
// Where each lifer of a generation came from. Breeding fills it in as it
// carries out the pairs it has already drawn, so keeping it takes no draw.

#include <cstdint>
#include <vector>

// How a lifer's program came to be what it is. The numbers are stored in
// session files.
enum class LiferOrigin : std::uint8_t {
    Fresh = 0,   // grown at random (generation 0) or loaded as a population
    Bred = 1,    // copied from parent_a, crossed with parent_b when crossed
    Mutated = 2, // replaced by Mutate Turtle
    Pasted = 3,  // replaced by Paste
    Loaded = 4,  // replaced by Load Turtle
};
inline constexpr int kLastLiferOrigin = static_cast<int>(LiferOrigin::Loaded);

struct Parentage {
    LiferOrigin origin = LiferOrigin::Fresh;
    // Indices in the parent generation: the lifer whose copy this program
    // started as, and its partner in the pair. -1 when there is none.
    int parent_a = -1;
    int parent_b = -1;
    bool crossed = false; // the pcross coin came up
    bool mutated = false; // a fresh subtree was grown into the crossing
};

// One entry per lifer of a generation.
using Lineage = std::vector<Parentage>;
