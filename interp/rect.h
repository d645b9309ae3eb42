#pragma once

#include <cstdint>

// Bounds of a path, in the run's surface coordinates; y grows with bottom.
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// left += dx, top += dy, right -= dx, bottom -= dy
void inset_rect(Rect* rect, int dx, int dy);
