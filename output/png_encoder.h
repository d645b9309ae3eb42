#pragma once
// PNG files of opaque pixels, made on every core: the image is cut into bands
// of rows, each band filtered and deflated by its own worker into a piece of
// the one zlib stream (ended on a byte boundary by a sync flush, so pieces
// join as they are), and the pieces are put together in order with a
// checksum combined from the bands' own. 8-bit RGB, not interlaced, deflated
// at zlib's fastest level.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Where a band's rows lie: the first row's pixels (0xAARRGGBB, the alpha
// ignored), each next row `stride` pixels further on.
struct PixelRows {
    const std::uint32_t* first = nullptr;
    std::ptrdiff_t stride = 0;
};

// Makes the rows [top, top + rows) of the image and says where they are; they
// must stay there until that worker asks for its next band. A null `first`
// when they cannot be made (memory ran out), which fails the encoding.
using BandSource = std::function<PixelRows(int top, int rows, int worker)>;

// The PNG file of a width x height image asked for band by band, bands of
// band_rows rows (the last may be shorter), shared out among up to `threads`
// workers; the bytes do not depend on the number of workers. Empty when a
// size is below 1, a band cannot be made or memory runs out.
std::vector<unsigned char> encode_png(int width, int height, int band_rows, int threads,
                                      const BandSource& source);
