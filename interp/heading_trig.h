#pragma once
// Cosine and sine of every whole-degree heading a turtle can have, -360 to
// 360: the very doubles that cos and sin give for the interpreter's radian
// formula, so that looking one up in place of the call changes no bit.

#include <cmath>

inline constexpr int kTableHeadingLimit = 360;

// Degrees to radians: heading x (1 / 360) x (2 pi cut to nine decimals), in
// this order and in double precision.
inline double heading_radians(double heading) {
    return heading * 0.002777777777777778 * 6.283185307;
}

struct HeadingTrig {
    double cos;
    double sin;
};

// Entry h + kTableHeadingLimit holds the heading h.
struct HeadingTrigTable {
    HeadingTrig entries[2 * kTableHeadingLimit + 1];
};

// Filled on first use; read-only after that, so threads may share it.
const HeadingTrigTable& heading_trig_table();

// The table's entry when heading is a whole number of degrees in -360..360,
// else null (the caller then calls cos and sin itself). A heading of -0.0 is
// left to the caller too: its sine is -0.0, not the table's 0.0.
inline const HeadingTrig* table_trig(const HeadingTrigTable& table, double heading) {
    if (!(heading >= -kTableHeadingLimit && heading <= kTableHeadingLimit)) {
        return nullptr;
    }
    const int whole = static_cast<int>(heading);
    if (whole != heading || (whole == 0 && std::signbit(heading))) {
        return nullptr;
    }
    return &table.entries[whole + kTableHeadingLimit];
}
