#pragma once
// The cells' own line loop: one-pixel lines drawn straight into an 88 x 88
// buffer, pixel for pixel as a QPainter draws them on an RGB32 image with the
// cells' pen (cosmetic, width 0, round caps, no antialiasing), but with no
// call into a painting engine per segment. The rules are those of that
// painter's aliased cosmetic stroker for a single line: end points in 26.6
// fixed point, both ends extended by half a pixel, a 16.16 slope stepped
// along the major axis, and a rough clip one pixel outside the buffer.

#include "interp/surface.h"

#include <cstdint>

inline constexpr int kCellPixels = 88;

struct CellImage {
    std::uint32_t pixels[kCellPixels * kCellPixels]; // 0xAARRGGBB, row after row
};

inline constexpr std::uint32_t kCellWhite = 0xFFFFFFFFu;

// An opaque pen colour; each channel taken modulo 256.
inline constexpr std::uint32_t cell_colour(int red, int green, int blue) {
    return 0xFF000000u | (static_cast<std::uint32_t>(red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(green & 0xFF) << 8) |
           static_cast<std::uint32_t>(blue & 0xFF);
}

void fill_cell(CellImage* cell, std::uint32_t colour);

// The segment from (x0, y0) to (x1, y1), both ends included as the painter
// includes them; a zero-length segment is its one pixel.
void draw_cell_line(CellImage* cell, int x0, int y0, int x1, int y1, std::uint32_t colour);

// The interpreter's surface on a cell; the pen width is ignored (the cells'
// pen is always the thinnest).
class CellSurface : public Surface {
public:
    explicit CellSurface(CellImage* cell) : cell_(cell) {}
    void select_pen(int, int red, int green, int blue) override {
        colour_ = cell_colour(red, green, blue);
    }
    void move_to(int x, int y) override {
        x_ = x;
        y_ = y;
    }
    void line_to(int x, int y) override {
        draw_cell_line(cell_, x_, y_, x, y, colour_);
        x_ = x;
        y_ = y;
    }

private:
    CellImage* cell_;
    std::uint32_t colour_ = cell_colour(0, 0, 0);
    int x_ = 0;
    int y_ = 0;
};
