#pragma once
// The interpreter's floor: the terminals a run executes, unrolled into a flat
// list of precomputed actions, and a loop that applies them with no tree.
// That is the least work any interpreter of the program must do.

#include "interp/rect.h"
#include "programs/tree.h"

#include <cstdint>
#include <vector>

struct FlatAction {
    enum Kind : std::uint8_t { PenUp, PenDown, Forward, Turn, Colour, Nothing } kind;
    std::int8_t channel; // Colour: 0 red, 1 green, 2 blue
    std::int16_t amount; // Forward: distance; Turn: degrees; Colour: increment
};

// What the floor loop keeps of a run; it matches the interpreter's counters.
struct FlatResult {
    Rect bounds;
    double x, y, fwd_distance;
    int heading, turns, loops, color_changes, pen_up, red, green, blue;
};

// The terminals a run of program executes, in order, up to max_steps.
std::vector<FlatAction> trace_terminals(const Tree& program, std::int64_t max_steps);

// Applies the actions as a measure run from (0, 0), heading 0, pen down, black.
FlatResult run_flat(const std::vector<FlatAction>& actions);
