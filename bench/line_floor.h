#pragma once
// The picture floor: a plain integer (Bresenham) line loop that draws given
// segments into an 88 x 88 buffer, with no interpreter and no pen state.

#include <cstdint>
#include <vector>

struct Segment {
    int x0, y0, x1, y1;
};

inline constexpr int kFloorCell = 88;

void draw_segments_floor(const std::vector<Segment>& segments, std::uint32_t colour,
                         std::uint32_t* pixels);
