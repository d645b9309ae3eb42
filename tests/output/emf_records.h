#pragma once
// Reads back the records of a metafile we wrote, with libuemf's record
// layouts, as the calls of the surface that made it.

#include "interp/recording_surface.h"
#include "interp/rect.h"

#include <cstdint>
#include <string>
#include <vector>

struct EmfContent {
    std::string error; // empty when the file is sound
    Rect bounds{};
    Rect frame{};
    std::u16string description;
    std::uint32_t bytes = 0;   // as the header says
    std::uint32_t records = 0; // as the header says
    int device_pixels[2] = {};
    int device_millimetres[2] = {};
    int map_mode = 0;
    std::vector<SurfaceCall> calls; // pens as SelectPen(width, r, g, b)
    int pens_alive = 0;             // created and not deleted at the end
};

EmfContent read_emf(const std::vector<std::uint8_t>& bytes);
