#pragma once
// Animated GIF files through giflib, frame by frame, played for ever. A frame
// of at most 256 colours keeps them exactly in its own colour table; one with
// more has them reduced by libimagequant, each pixel then the nearest of
// the 256 it chooses (no dithering, which would speckle lines on white).

#include "output/png_encoder.h"

#include <cstdint>
#include <memory>
#include <vector>

class GifEncoder {
public:
    GifEncoder(int width, int height);
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    // The area of the picture whose first row is at pixels (the first frame
    // the whole width x height), put over the last frame and shown for
    // delay_cs hundredths of a second. False, now and for every later frame,
    // when it could not be written (memory ran out, the quantizer failed, or
    // the area is not within the picture).
    bool add_frame(const FrameArea& area, PixelRows pixels, int delay_cs);
    // The file; empty when a frame failed or none was added.
    std::vector<unsigned char> finish();

private:
    struct Writer;
    std::unique_ptr<Writer> writer_;
};
