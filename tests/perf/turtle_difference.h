#pragma once
// The first field in which two runs' turtles differ, without a test
// framework, for the exactness tests and the interpreter's fuzz target alike.

#include "interp/turtle.h"

#include <sstream>
#include <string>

// Every field a run writes: position, heading, pen, colour, counters. Empty
// when all are equal, else the field with both values.
inline std::string turtle_difference(const TurtleState& a, const TurtleState& b) {
    std::ostringstream out;
    out.precision(17); // doubles that differ in the last bit show it
#define ZORVANE_DIFFER(field)                                                                      \
    if (!(a.field == b.field)) {                                                                   \
        out << #field << ": " << a.field << " vs " << b.field;                                     \
        return out.str();                                                                          \
    }
    ZORVANE_DIFFER(x)
    ZORVANE_DIFFER(y)
    ZORVANE_DIFFER(heading)
    ZORVANE_DIFFER(steps)
    ZORVANE_DIFFER(pen_up)
    ZORVANE_DIFFER(red)
    ZORVANE_DIFFER(green)
    ZORVANE_DIFFER(blue)
    ZORVANE_DIFFER(turns)
    ZORVANE_DIFFER(right_turns)
    ZORVANE_DIFFER(left_turns)
    ZORVANE_DIFFER(loops)
    ZORVANE_DIFFER(pos_loops)
    ZORVANE_DIFFER(neg_loops)
    ZORVANE_DIFFER(color_changes)
    ZORVANE_DIFFER(repeat_blocks)
    ZORVANE_DIFFER(repetitions)
    ZORVANE_DIFFER(fwd_distance)
#undef ZORVANE_DIFFER
    return "";
}
