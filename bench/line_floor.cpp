/*
 * Plots each segment point by point in one colour, dropping the points outside the cell.
 */
#include "bench/line_floor.h"

#include "tests/support/bresenham_line.h"

void draw_segments_floor(const std::vector<Segment>& segments, std::uint32_t colour,
                         std::uint32_t* pixels) {
    for (const Segment& s : segments) {
        bresenham_line(s.x0, s.y0, s.x1, s.y1, [&](int x, int y) {
            // The cast turns a negative coordinate into a huge one, so one comparison checks both
            // ends.
            if (static_cast<unsigned>(x) < kFloorCell && static_cast<unsigned>(y) < kFloorCell) {
                pixels[y * kFloorCell + x] = colour;
            }
        });
    }
}
