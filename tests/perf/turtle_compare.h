#pragma once
// Field-by-field comparison of two runs' turtles, for the exactness tests.

#include "interp/rect.h"
#include "interp/turtle.h"

#include <gtest/gtest.h>

// Every field a run writes: position, heading, pen, colour, counters.
inline ::testing::AssertionResult same_run(const TurtleState& a, const TurtleState& b) {
#define ZORVANE_SAME(field)                                                                        \
    if (!(a.field == b.field)) {                                                                   \
        return ::testing::AssertionFailure() << #field << ": " << a.field << " vs " << b.field;    \
    }
    ZORVANE_SAME(x)
    ZORVANE_SAME(y)
    ZORVANE_SAME(heading)
    ZORVANE_SAME(steps)
    ZORVANE_SAME(pen_up)
    ZORVANE_SAME(red)
    ZORVANE_SAME(green)
    ZORVANE_SAME(blue)
    ZORVANE_SAME(turns)
    ZORVANE_SAME(right_turns)
    ZORVANE_SAME(left_turns)
    ZORVANE_SAME(loops)
    ZORVANE_SAME(pos_loops)
    ZORVANE_SAME(neg_loops)
    ZORVANE_SAME(color_changes)
    ZORVANE_SAME(repeat_blocks)
    ZORVANE_SAME(repetitions)
    ZORVANE_SAME(fwd_distance)
#undef ZORVANE_SAME
    return ::testing::AssertionSuccess();
}

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
