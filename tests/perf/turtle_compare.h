#pragma once
// Field-by-field comparison of two runs' turtles, for the exactness tests.

#include "interp/rect.h"
#include "interp/turtle.h"
#include "tests/perf/turtle_difference.h"

#include <gtest/gtest.h>

// Every field of a run but its bounds: whether it finished, position,
// heading, pen, colour, counters.
inline ::testing::AssertionResult same_run(const TurtleResult& a, const TurtleResult& b) {
    const std::string difference = turtle_difference(a, b);
    if (!difference.empty()) {
        return ::testing::AssertionFailure() << difference;
    }
    return ::testing::AssertionSuccess();
}

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
