#pragma once
// The plain integer (Bresenham) line: the reference the raster checks draw
// with, and the benchmarks' picture floor.

#include <cstdlib>

// Calls plot(x, y) for every pixel from (x0, y0) to (x1, y1), both ends included.
template <typename Plot> void bresenham_line(int x0, int y0, int x1, int y1, Plot plot) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1) {
            return;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}
