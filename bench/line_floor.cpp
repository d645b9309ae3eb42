#include "bench/line_floor.h"

#include <cstdlib>

void draw_segments_floor(const std::vector<Segment>& segments, std::uint32_t colour,
                         std::uint32_t* pixels) {
    for (const Segment& s : segments) {
        int x = s.x0;
        int y = s.y0;
        const int dx = std::abs(s.x1 - x);
        const int dy = -std::abs(s.y1 - y);
        const int step_x = x < s.x1 ? 1 : -1;
        const int step_y = y < s.y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            if (static_cast<unsigned>(x) < kFloorCell && static_cast<unsigned>(y) < kFloorCell) {
                pixels[y * kFloorCell + x] = colour;
            }
            if (x == s.x1 && y == s.y1) {
                break;
            }
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += step_x;
            }
            if (twice <= dx) {
                error += dx;
                y += step_y;
            }
        }
    }
}
