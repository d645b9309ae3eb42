/*
 * Builds an animated GIF in a byte vector. Each frame's pixels become indices into a table of
 * their own, first by collecting exact colours and, past 256, through the quantizer; Writer then
 * sends table, delay, area and rows to giflib, which hands its output back through append_bytes.
 * The stream is opened by the first frame that gets that far, not by the constructor. A failure is
 * kept in Writer and refuses later frames. finish comes last, because it closes the stream and
 * moves the bytes out.
 */
#include "output/gif_encoder.h"

#include <algorithm>
#include <array>
#include <gif_lib.h>
#include <libimagequant.h>
#include <new>
#include <unordered_map>

namespace {

constexpr int kMaxColours = 256;

// A frame as colour indices into its own table.
struct IndexedFrame {
    std::vector<GifColorType> colours;
    std::vector<GifPixelType> indices; // row by row
};

// The pixel is 0xRRGGBB and each cast keeps the low eight bits: 0x123456 gives 0x12, 0x34, 0x56.
GifColorType colour_of(std::uint32_t pixel) {
    return {static_cast<GifByteType>(pixel >> 16), static_cast<GifByteType>(pixel >> 8),
            static_cast<GifByteType>(pixel)};
}

// The frame's own colours, when it has no more than 256.
bool index_exactly(PixelRows pixels, int width, int height, IndexedFrame* frame) {
    // Colours are numbered in order of first appearance, so a value in the map is also the
    // colour's position in frame->colours.
    std::unordered_map<std::uint32_t, GifPixelType> index_of;
    frame->indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    GifPixelType* out = frame->indices.data();
    // Drawings are long runs of one colour, so the last pixel's index is
    // mostly the next one's.
    std::uint32_t last = 0;
    GifPixelType last_index = 0;
    // Without this flag a first pixel of 0 would match last's starting value and get index 0 with
    // no colour entered for it.
    bool have_last = false;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.first + y * pixels.stride;
        for (int x = 0; x < width; ++x) {
            // The top byte is no part of the colour; left in, it could give one colour two
            // entries.
            const std::uint32_t pixel = row[x] & 0xFFFFFF;
            if (!have_last || pixel != last) {
                auto [at, added] =
                    index_of.try_emplace(pixel, static_cast<GifPixelType>(index_of.size()));
                if (added) {
                    // The 257th colour wraps to index 0 in the cast above, but the frame is given
                    // up here before that index is used. What was gathered so far stays in frame,
                    // for the caller to clear.
                    if (index_of.size() > kMaxColours) {
                        return false;
                    }
                    frame->colours.push_back(colour_of(pixel));
                }
                last = pixel;
                last_index = at->second;
                have_last = true;
            }
            *out++ = last_index;
        }
    }
    return true;
}

// libimagequant's objects, each freed by its own function.
struct LiqFree {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
    void operator()(liq_image* image) const { liq_image_destroy(image); }
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};

// libimagequant's 256 colours for the frame, each pixel the nearest.
bool index_quantized(PixelRows pixels, int width, int height, IndexedFrame* frame) {
    // The image refers to this buffer without copying it, so the buffer is declared first and
    // outlives image.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    unsigned char* to = rgba.data();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.first + y * pixels.stride;
        for (int x = 0; x < width; ++x, to += 4) {
            to[0] = static_cast<unsigned char>(row[x] >> 16);
            to[1] = static_cast<unsigned char>(row[x] >> 8);
            to[2] = static_cast<unsigned char>(row[x]);
            to[3] = 0xFF;
        }
    }
    frame->indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::unique_ptr<liq_attr, LiqFree> attr(liq_attr_create());
    if (!attr) {
        return false;
    }
    const std::unique_ptr<liq_image, LiqFree> image(
        liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
    liq_result* quantized = nullptr;
    if (!image || liq_image_quantize(image.get(), attr.get(), &quantized) != LIQ_OK) {
        return false;
    }
    const std::unique_ptr<liq_result, LiqFree> result(quantized);
    liq_set_dithering_level(result.get(), 0);
    if (liq_write_remapped_image(result.get(), image.get(), frame->indices.data(),
                                 frame->indices.size()) != LIQ_OK) {
        return false;
    }
    // Read after the remapping, which may still refine the palette's colours.
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        frame->colours.push_back(
            {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    }
    return true;
}

// giflib's output callback; UserData is the vector given to EGifOpen. A return other than size
// tells giflib that the write failed, and the exception ends here because it must not pass through
// C code.
int append_bytes(GifFileType* gif, const GifByteType* bytes, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(gif->UserData);
    try {
        out->insert(out->end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return size;
}

} // namespace

struct GifEncoder::Writer {
    int width;
    int height;
    int frames = 0;
    bool failed = false;
    std::vector<unsigned char> bytes;
    GifFileType* gif = nullptr;

    // Runs before the members are destroyed, so bytes is still there for what giflib writes on
    // closing.
    ~Writer() {
        if (gif) {
            EGifCloseFile(gif, nullptr);
        }
    }

    // The screen and the loop for ever (the NETSCAPE2.0 block), before the
    // first frame.
    bool start() {
        int error = 0;
        gif = EGifOpen(&bytes, append_bytes, &error);
        if (!gif) {
            return false;
        }
        EGifSetGifVersion(gif, true);
        // Sub-block number 1, then the repeat count in two bytes, low byte first; 0 means without
        // end.
        const GifByteType loop[] = {1, 0, 0};
        return EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_OK &&
               EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
               EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
               EGifPutExtensionTrailer(gif) == GIF_OK;
    }

    bool put(const FrameArea& area, IndexedFrame& frame, int delay_cs) {
        // giflib's tables hold a power of two colours.
        int size = 2;
        // One colour gives 2, five give 8 and 256 stay 256. The entries added are black and no
        // index points at them.
        while (size < static_cast<int>(frame.colours.size())) {
            size *= 2;
        }
        frame.colours.resize(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
        std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
            GifMakeMapObject(size, frame.colours.data()), &GifFreeMapObject);
        GraphicsControlBlock control{};
        // The frame stays on the screen, so the next one need cover only the area that changes.
        control.DisposalMode = DISPOSE_DO_NOT;
        // The field has 16 bits: 70000 is held at 65535, and -1 at 0.
        control.DelayTime = std::clamp(delay_cs, 0, 0xFFFF);
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        std::array<GifByteType, 4> extension{};
        EGifGCBToExtension(&control, extension.data());
        // map is tested first, before it is handed on: start writes no global table, so each frame
        // needs its own.
        if (!map ||
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data()) !=
                GIF_OK ||
            EGifPutImageDesc(gif, area.left, area.top, area.width, area.height, false, map.get()) !=
                GIF_OK) {
            return false;
        }
        for (int y = 0; y < area.height; ++y) {
            if (EGifPutLine(gif, frame.indices.data() + static_cast<std::size_t>(y) * area.width,
                            area.width) != GIF_OK) {
                return false;
            }
        }
        return true;
    }
};

GifEncoder::GifEncoder(int width, int height) : writer_(std::make_unique<Writer>()) {
    writer_->width = width;
    writer_->height = height;
    // GIF stores both sides in 16 bits. A size outside 1 to 65535 throws nothing here, but makes
    // add_frame return false from the first call.
    writer_->failed = width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF;
}

GifEncoder::~GifEncoder() = default;

bool GifEncoder::add_frame(const FrameArea& area, PixelRows pixels, int delay_cs) {
    Writer& w = *writer_;
    w.failed = w.failed || !frame_area_fits(area, w.width, w.height, w.frames == 0);
    if (w.failed) {
        return false;
    }
    try {
        IndexedFrame frame;
        if (!index_exactly(pixels, area.width, area.height, &frame)) {
            // Drops the colours index_exactly had gathered; the palette would otherwise be
            // appended after them and the indices would point at the wrong entries.
            frame = IndexedFrame();
            w.failed = !index_quantized(pixels, area.width, area.height, &frame);
        }
        // The order counts: a failed quantization writes nothing, start runs only while gif is
        // null, and put needs the open stream.
        w.failed = w.failed || !(w.gif || w.start()) || !w.put(area, frame, delay_cs);
    } catch (const std::bad_alloc&) {
        w.failed = true;
    }
    w.frames += w.failed ? 0 : 1;
    return !w.failed;
}

std::vector<unsigned char> GifEncoder::finish() {
    Writer& w = *writer_;
    if (w.failed || w.frames == 0) {
        return {};
    }
    int error = 0;
    const int closed = EGifCloseFile(w.gif, &error);
    // Cleared whatever the result, so that ~Writer does not close it a second time.
    w.gif = nullptr;
    if (closed != GIF_OK) {
        return {};
    }
    return std::move(w.bytes);
}
