#pragma once
// Pictures as pixels, to compare what an outside renderer made of our files
// with what the interpreter drew.

#include "interp/recording_surface.h"
#include "interp/rect.h"

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb kWhite{255, 255, 255};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // row by row from the top
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A binary PPM (P6, maxval 255) as Ghostscript writes it; empty on error.
Image read_ppm(const std::string& path);

// The interpreter's lines on a page covering bounds with +y up, where point
// (x, y) falls in pixel (x - left, bottom - y): the lines drawn one pixel
// wide in their pens' colours on white, and for every pixel the colours of
// the lines that pass within one pixel of it.
struct Reference {
    Image image;
    std::vector<std::vector<Rgb>> colours_near;
};
Reference rasterise(const std::vector<SurfaceCall>& calls, const Rect& bounds);

// Empty when every ink pixel of either picture has ink in the other within
// one pixel, and every ink pixel of actual has the colour of a line that
// passes within one pixel (which of two touching lines lies on top may
// differ between rasterisers); otherwise the first difference.
std::string compare_within_one_pixel(const Reference& expected, const Image& actual);
