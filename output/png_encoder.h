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

// Where a frame of an animation lies in its picture, in pixels.
struct FrameArea {
    int left;
    int top;
    int width;
    int height;
};

// An animation's frames lie within its picture, and the first is all of it.
bool frame_area_fits(const FrameArea& area, int width, int height, bool first);

// An animated PNG (APNG), frame by frame: each frame an area of the picture
// (the first the whole of it) put over the last one and shown for its delay.
// The first frame is also the picture that readers without APNG show. Only
// the frames' compressed data is kept until finish().
class ApngEncoder {
public:
    ApngEncoder(int width, int height, int band_rows, int threads);

    // The area's rows, asked for band by band with tops from 0 within it.
    // False, now and for every later frame, when the frame could not be
    // encoded (as encode_png fails) or its area is not within the picture.
    bool add_frame(const FrameArea& area, const BandSource& source, std::uint32_t delay_ms);
    // The file, its frames played `plays` times (0: for ever); empty when a
    // frame failed, none was added or memory ran out.
    std::vector<unsigned char> finish(std::uint32_t plays);

private:
    int width_;
    int height_;
    int band_rows_;
    int threads_;
    std::uint32_t frame_count_ = 0;
    std::uint32_t sequence_ = 0; // of fcTL and fdAT chunks together
    bool failed_ = false;
    std::vector<unsigned char> frames_; // their fcTL, IDAT and fdAT chunks
};
