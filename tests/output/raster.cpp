/*
 * Draws the interpreter's recorded calls into a reference picture, reads a rendered page from a
 * PPM file, and compares the two with a tolerance of one pixel. The reference also keeps, for each
 * pixel, the colours of the lines passing near it, because the picture itself holds just the
 * colour drawn last. The comparison checks the sizes first, as the later loops use the same
 * coordinates in both pictures, then ink in both directions, then colours. It returns the first
 * difference as text, and empty text means agreement.
 */
#include "tests/output/raster.h"

#include "tests/support/bresenham_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Looks at the 3 by 3 block around the pixel, cut off at the borders, so at (0, 0) of a larger
// picture four pixels are examined. Whatever is not white counts as ink, whatever its colour.
bool ink_near(const Image& image, int x, int y) {
    for (int ny = std::max(0, y - 1); ny <= std::min(image.height - 1, y + 1); ++ny) {
        for (int nx = std::max(0, x - 1); nx <= std::min(image.width - 1, x + 1); ++nx) {
            if (image.at(nx, ny) != kWhite) {
                return true;
            }
        }
    }
    return false;
}

std::string describe(const char* what, int x, int y, Rgb colour) {
    char text[160];
    std::snprintf(text, sizeof text, "%s pixel (%d, %d) of colour %d,%d,%d has no match", what, x,
                  y, colour.r, colour.g, colour.b);
    return text;
}

// Works in one direction: ink in to that has no partner in from goes unnoticed. The caller
// therefore runs it twice with the pictures exchanged.
std::string ink_covered(const Image& from, const Image& to, const char* what) {
    for (int y = 0; y < from.height; ++y) {
        for (int x = 0; x < from.width; ++x) {
            if (from.at(x, y) != kWhite && !ink_near(to, x, y)) {
                return describe(what, x, y, from.at(x, y));
            }
        }
    }
    return "";
}

} // namespace

Image read_ppm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    if (magic != "P6") {
        return {};
    }
    std::vector<int> numbers;
    // Collects width, height and maxval, passing over comment lines between them. A token that is
    // not a number adds a 0 and fails the stream, which ends the loop; the check below then
    // rejects it, either for too few numbers or for a maxval of 0.
    while (numbers.size() < 3 && in) {
        in >> std::ws;
        if (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            continue;
        }
        int value = 0;
        in >> value;
        numbers.push_back(value);
    }
    // Exactly one whitespace byte separates maxval from the pixels. Skipping whitespace in general
    // could swallow pixel bytes whose values happen to be 10 or 32.
    in.get();
    if (numbers.size() != 3 || numbers[2] != 255) {
        return {};
    }
    Image image;
    image.width = numbers[0];
    image.height = numbers[1];
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // Reads straight into the vector, which relies on Rgb being three bytes without padding. A 2
    // by 2 picture needs 12 bytes; a shorter file fails the stream and gives an empty picture.
    in.read(reinterpret_cast<char*>(image.pixels.data()),
            static_cast<std::streamsize>(image.pixels.size() * 3));
    if (!in) {
        return {};
    }
    return image;
}

Reference rasterise(const std::vector<SurfaceCall>& calls, const Rect& bounds) {
    Reference reference;
    Image& image = reference.image;
    image.width = bounds.right - bounds.left;
    image.height = bounds.bottom - bounds.top;
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    image.pixels.assign(count, kWhite);
    reference.colours_near.assign(count, {});
    // Points on the far edges fall one pixel outside and are pulled in: at width 100, x = 100
    // becomes 99. The page must be at least one pixel wide and high, because std::clamp needs its
    // lower limit not to exceed its upper one.
    const auto plot = [&](int x, int y, Rgb colour) {
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        image.pixels[static_cast<std::size_t>(y) * image.width + x] = colour;
        for (int ny = std::max(0, y - 1); ny <= std::min(image.height - 1, y + 1); ++ny) {
            for (int nx = std::max(0, x - 1); nx <= std::min(image.width - 1, x + 1); ++nx) {
                auto& near =
                    reference.colours_near[static_cast<std::size_t>(ny) * image.width + nx];
                // Colours are added once and not removed when a later line paints over them, so
                // either of two touching lines is accepted on top.
                if (std::find(near.begin(), near.end(), colour) == near.end()) {
                    near.push_back(colour);
                }
            }
        }
    };
    Rgb pen{0, 0, 0};
    int cx = 0;
    int cy = 0;
    for (const SurfaceCall& call : calls) {
        // With left = -10 and bottom = 40, the point (0, 40) lands in pixel (10, 0), the top row.
        const int x = call.a - bounds.left;
        const int y = bounds.bottom - call.b;
        switch (call.kind) {
        case SurfaceCall::SelectPen:
            pen = {static_cast<std::uint8_t>(call.b), static_cast<std::uint8_t>(call.c),
                   static_cast<std::uint8_t>(call.d)};
            break;
        case SurfaceCall::MoveTo:
            cx = x;
            cy = y;
            break;
        case SurfaceCall::LineTo:
            bresenham_line(cx, cy, x, y, [&](int px, int py) { plot(px, py, pen); });
            cx = x;
            cy = y;
            break;
        }
    }
    return reference;
}

std::string compare_within_one_pixel(const Reference& expected, const Image& actual) {
    const Image& drawn = expected.image;
    if (drawn.width != actual.width || drawn.height != actual.height) {
        std::ostringstream text;
        text << "size " << actual.width << "x" << actual.height << ", expected " << drawn.width
             << "x" << drawn.height;
        return text.str();
    }
    std::string difference = ink_covered(drawn, actual, "drawn");
    if (!difference.empty()) {
        return difference;
    }
    difference = ink_covered(actual, drawn, "rendered");
    if (!difference.empty()) {
        return difference;
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const Rgb colour = actual.at(x, y);
            const auto& near =
                expected.colours_near[static_cast<std::size_t>(y) * actual.width + x];
            // White pixels are skipped: they are background, and colours_near lists only pen
            // colours.
            if (colour != kWhite && std::find(near.begin(), near.end(), colour) == near.end()) {
                return describe("rendered colour at", x, y, colour);
            }
        }
    }
    return "";
}
