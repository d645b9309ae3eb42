#pragma once
// Icon resources as data: 16-colour images, one character per pixel, a hex
// digit indexing icon_palette() or '.' for a transparent pixel.

#include <span>

struct IconImage {
    int size; // width and height in pixels
    const char* const* rows;
};

struct IconResource {
    int id;
    std::span<const IconImage> images; // largest first
};

struct PaletteColor {
    unsigned char red, green, blue;
};

// Null when no icon has that id.
const IconResource* find_icon(int id);

// The sixteen colours of the images.
std::span<const PaletteColor, 16> icon_palette();

// Palette index of one pixel character, -1 for a transparent one.
int icon_pixel_index(char pixel);
