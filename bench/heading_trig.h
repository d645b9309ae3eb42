#pragma once
// Cosine and sine of every whole-degree heading the turtle can have (-360 to
// 360), the very doubles that cos and sin give for the interpreter's radian
// formula, so that a table look-up in place of the call changes no bit.

#include <cmath>

inline constexpr int kMaxTableHeading = 360;

// heading x (1 / 360) x (2 pi cut to nine decimals), in this order.
inline double heading_radians(double heading) {
    return heading * 0.002777777777777778 * 6.283185307;
}

struct HeadingTrigTable {
    double cos[2 * kMaxTableHeading + 1];
    double sin[2 * kMaxTableHeading + 1];
    HeadingTrigTable() {
        for (int h = -kMaxTableHeading; h <= kMaxTableHeading; ++h) {
            const double a = heading_radians(h);
            cos[h + kMaxTableHeading] = std::cos(a);
            sin[h + kMaxTableHeading] = std::sin(a);
        }
    }
};

inline const HeadingTrigTable& heading_trig_table() {
    static const HeadingTrigTable table;
    return table;
}

inline double heading_cos(int degrees) {
    return heading_trig_table().cos[degrees + kMaxTableHeading];
}
inline double heading_sin(int degrees) {
    return heading_trig_table().sin[degrees + kMaxTableHeading];
}
