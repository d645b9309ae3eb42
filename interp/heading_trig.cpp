/*
 * Computes the table of cosines and sines on the first call and returns that same table
 * afterwards.
 */
#include "interp/heading_trig.h"

#include <cmath>

namespace {

HeadingTrigTable make_table() {
    HeadingTrigTable table;
    for (int h = -kTableHeadingLimit; h <= kTableHeadingLimit; ++h) {
        const double a = heading_radians(h);
        // Heading -90 goes to index 270.
        table.entries[h + kTableHeadingLimit] = {std::cos(a), std::sin(a)};
    }
    return table;
}

} // namespace

const HeadingTrigTable& heading_trig_table() {
    static const HeadingTrigTable table = make_table();
    return table;
}
