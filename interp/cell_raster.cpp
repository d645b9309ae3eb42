#include "interp/cell_raster.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

constexpr int kLast = kCellPixels - 1;
// The rough clip lies one pixel outside the buffer on the left and top and two
// past its last pixel on the right and bottom.
constexpr double kClipMin = -1;
constexpr double kClipMax = kLast + 2;

inline void plot(CellImage* cell, int x, int y, std::uint32_t colour) {
    if (static_cast<unsigned>(x) <= static_cast<unsigned>(kLast) &&
        static_cast<unsigned>(y) <= static_cast<unsigned>(kLast)) {
        cell->pixels[y * kCellPixels + x] = colour;
    }
}

// 26.6 over 26.6 gives 16.16, truncated toward zero.
inline int slope(int numerator, int denominator) {
    if (numerator > 0x7fff || numerator < -0x7fff) {
        return static_cast<int>((static_cast<std::int64_t>(numerator) * 65536) / denominator);
    }
    return (numerator * 65536) / denominator;
}

inline int fixed_26_6(double v) {
    return static_cast<int>(v * 64.);
}

// Moves the ends of a line that leaves the clip onto its edges; true when
// nothing of the line is left.
bool clip_line(double& x1, double& y1, double& x2, double& y2) {
    if (x1 < kClipMin) {
        if (x2 <= kClipMin) {
            return true;
        }
        y1 += (y2 - y1) / (x2 - x1) * (kClipMin - x1);
        x1 = kClipMin;
    } else if (x1 > kClipMax) {
        if (x2 >= kClipMax) {
            return true;
        }
        y1 += (y2 - y1) / (x2 - x1) * (kClipMax - x1);
        x1 = kClipMax;
    }
    if (x2 < kClipMin) {
        y2 += (y2 - y1) / (x2 - x1) * (kClipMin - x2);
        x2 = kClipMin;
    } else if (x2 > kClipMax) {
        y2 += (y2 - y1) / (x2 - x1) * (kClipMax - x2);
        x2 = kClipMax;
    }
    if (y1 < kClipMin) {
        if (y2 <= kClipMin) {
            return true;
        }
        x1 += (x2 - x1) / (y2 - y1) * (kClipMin - y1);
        y1 = kClipMin;
    } else if (y1 > kClipMax) {
        if (y2 >= kClipMax) {
            return true;
        }
        x1 += (x2 - x1) / (y2 - y1) * (kClipMax - y1);
        y1 = kClipMax;
    }
    if (y2 < kClipMin) {
        x2 += (x2 - x1) / (y2 - y1) * (kClipMin - y2);
        y2 = kClipMin;
    } else if (y2 > kClipMax) {
        x2 += (x2 - x1) / (y2 - y1) * (kClipMax - y2);
        y2 = kClipMax;
    }
    return false;
}

// Steps the major axis from a to b (26.6, a <= b, caps applied) and the minor
// one from m (16.16) by inc per pixel; plot(major, minor) through put.
template <class Put> inline void step_line(int a, int b, int m, int inc, Put put) {
    a -= 32;
    m -= inc >> 1;
    b += 32;
    int major = (a + 32) >> 6;
    const int end = (b + 32) >> 6;
    if (major == end) {
        return;
    }
    const int round = inc > 0 ? 32 : 0;
    m += (((major * 64) + round - a) * inc) >> 6;
    do {
        put(major, m >> 16);
        m += inc;
    } while (++major < end);
}

} // namespace

void fill_cell(CellImage* cell, std::uint32_t colour) {
    std::fill(std::begin(cell->pixels), std::end(cell->pixels), colour);
}

void draw_cell_line(CellImage* cell, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    if (x0 == x1 && y0 == y1) {
        plot(cell, x0, y0, colour);
        return;
    }
    double rx1 = x0;
    double ry1 = y0;
    double rx2 = x1;
    double ry2 = y1;
    const bool inside = x0 >= kClipMin && x0 <= kClipMax && x1 >= kClipMin && x1 <= kClipMax &&
                        y0 >= kClipMin && y0 <= kClipMax && y1 >= kClipMin && y1 <= kClipMax;
    if (!inside && clip_line(rx1, ry1, rx2, ry2)) {
        return;
    }
    int fx1 = fixed_26_6(rx1);
    int fy1 = fixed_26_6(ry1);
    int fx2 = fixed_26_6(rx2);
    int fy2 = fixed_26_6(ry2);
    if (std::abs(fx2 - fx1) < std::abs(fy2 - fy1)) {
        if (fy1 > fy2) {
            std::swap(fx1, fx2);
            std::swap(fy1, fy2);
        }
        step_line(fy1, fy2, fx1 * 1024, slope(fx2 - fx1, fy2 - fy1),
                  [&](int y, int x) { plot(cell, x, y, colour); });
    } else {
        if (fx1 == fx2) {
            return;
        }
        if (fx1 > fx2) {
            std::swap(fx1, fx2);
            std::swap(fy1, fy2);
        }
        step_line(fx1, fx2, fy1 * 1024, slope(fy2 - fy1, fx2 - fx1),
                  [&](int x, int y) { plot(cell, x, y, colour); });
    }
}
