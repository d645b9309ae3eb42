#pragma once
// The first field in which two runs' turtles differ, without a test
// framework, for the exactness tests and the interpreter's fuzz target alike.

#include "interp/turtle.h"

#include <sstream>
#include <string>

// Every field of a run but its bounds: whether it finished, position,
// heading, pen, colour, counters. Empty
// when all are equal, else the field with both values.
inline std::string turtle_difference(const TurtleResult& a, const TurtleResult& b) {
    std::ostringstream out;
    out.precision(17); // doubles that differ in the last bit show it
#define ZORVANE_DIFFER(field)                                                                      \
    if (!(a.field == b.field)) {                                                                   \
        out << #field << ": " << a.field << " vs " << b.field;                                     \
        return out.str();                                                                          \
    }
    ZORVANE_DIFFER(finished)
    ZORVANE_DIFFER(x)
    ZORVANE_DIFFER(y)
    ZORVANE_DIFFER(heading)
    ZORVANE_DIFFER(counters.steps)
    ZORVANE_DIFFER(pen_up)
    ZORVANE_DIFFER(red)
    ZORVANE_DIFFER(green)
    ZORVANE_DIFFER(blue)
    ZORVANE_DIFFER(counters.turns)
    ZORVANE_DIFFER(counters.right_turns)
    ZORVANE_DIFFER(counters.left_turns)
    ZORVANE_DIFFER(counters.loops)
    ZORVANE_DIFFER(counters.pos_loops)
    ZORVANE_DIFFER(counters.neg_loops)
    ZORVANE_DIFFER(counters.color_changes)
    ZORVANE_DIFFER(counters.repeat_blocks)
    ZORVANE_DIFFER(counters.repetitions)
    ZORVANE_DIFFER(counters.fwd_distance)
#undef ZORVANE_DIFFER
    return "";
}
