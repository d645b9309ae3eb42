// The banded PNG encoder against outside readers: pngcheck checks the chunks'
// CRCs and the zlib stream with its checksum, and Qt's reader and
// ImageMagick must both decode the very pixels that went in, whether the
// bands went to one worker or to many.

#include "output/png_encoder.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"

#include <QImage>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Pixels in rows `stride` apart; the padding past each row's end and the
// alpha byte hold values that must not reach the file.
struct TestImage {
    int width;
    int height;
    int stride;
    std::vector<std::uint32_t> pixels;

    std::uint32_t rgb(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * stride + x] & 0xFFFFFFu;
    }
    BandSource source() const {
        return [this](int top, int, int) {
            return PixelRows{pixels.data() + static_cast<std::ptrdiff_t>(top) * stride, stride};
        };
    }
};

// Runs of white and of one colour, a line that repeats the row above and
// colours that change with every pixel, so that each filter and deflate's
// matches and literals all get their turn.
TestImage drawing(int width, int height) {
    TestImage image{width, height, width + 3, {}};
    image.pixels.assign(static_cast<std::size_t>(image.stride) * height, 0x5A123456u);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = 0xFFFFFFu;
            if (y % 7 == 3) {
                colour = 0x2040F0u;
            } else if (x == y || x == width - 1 - y || y % 7 == 4) {
                colour = static_cast<std::uint32_t>(x * 0x010307 + y * 0x0B0500) & 0xFFFFFFu;
            }
            const std::uint32_t alpha = static_cast<std::uint32_t>(x + y) % 3 == 0 ? 0xFFu : 0x00u;
            image.pixels[static_cast<std::size_t>(y) * image.stride + x] = alpha << 24 | colour;
        }
    }
    return image;
}

// Pixels a generator draws at random, which deflate cannot shrink.
TestImage noise(int width, int height) {
    TestImage image{width, height, width, {}};
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1664525u + 1013904223u;
        image.pixels.push_back(0xFF000000u | state >> 8);
    }
    return image;
}

// The first pixel that differs from the image, or "" when none does.
std::string qt_difference(const TestImage& image, const std::vector<unsigned char>& png) {
    QImage decoded;
    if (!decoded.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) {
        return "Qt cannot read it";
    }
    if (decoded.size() != QSize(image.width, image.height) || decoded.hasAlphaChannel()) {
        return "Qt reads another size or an alpha channel";
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((decoded.pixel(x, y) & 0xFFFFFFu) != image.rgb(x, y)) {
                return "Qt reads another colour at " + std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    return "";
}

std::string magick_difference(const TestImage& image, const std::string& path) {
    const ToolRun decoded = run_tool("convert", {path, "-depth", "8", "rgb:-"}, "", 60000);
    if (decoded.exit_code != 0 ||
        decoded.out.size() != static_cast<std::size_t>(image.width * image.height * 3)) {
        return "ImageMagick cannot read it";
    }
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto at = [&](int c) {
                return static_cast<std::uint32_t>(
                    static_cast<unsigned char>(decoded.out[(y * image.width + x) * 3 + c]));
            };
            if ((at(0) << 16 | at(1) << 8 | at(2)) != image.rgb(x, y)) {
                return "ImageMagick reads another colour at " + std::to_string(x) + ", " +
                       std::to_string(y);
            }
        }
    }
    return "";
}

struct Case {
    const char* name;
    TestImage image;
    int band_rows;
};

TEST(PngEncoder, OutsideReadersDecodeThePixelsForAnyBandsAndWorkers) {
    const Case cases[] = {
        {"odd width, one band", drawing(37, 23), 23},
        {"odd width, a band per row", drawing(37, 23), 1},
        {"odd width, a short last band", drawing(37, 23), 5},
        {"noise in bands", noise(301, 40), 16},
        {"one pixel", drawing(1, 1), 1},
    };
    ScratchDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> alone =
            encode_png(c.image.width, c.image.height, c.band_rows, 1, c.image.source());
        ASSERT_FALSE(alone.empty());
        for (const int threads : {1, 3, 8}) {
            SCOPED_TRACE("workers: " + std::to_string(threads));
            const std::vector<unsigned char> png =
                encode_png(c.image.width, c.image.height, c.band_rows, threads, c.image.source());
            EXPECT_TRUE(png == alone) << "the bytes depend on the workers";
            const std::string path = folder.file("image.png");
            write_file(path, std::string(png.begin(), png.end()));
            const ToolRun check = run_tool("pngcheck", {path}, "", 60000);
            EXPECT_EQ(check.exit_code, 0) << check.out;
            EXPECT_EQ(qt_difference(c.image, png), "");
            EXPECT_EQ(magick_difference(c.image, path), "");
        }
    }
}

TEST(PngEncoder, RefusesWhatItCannotMake) {
    const TestImage image = drawing(5, 4);
    EXPECT_TRUE(encode_png(0, 4, 1, 2, image.source()).empty()) << "no columns";
    EXPECT_TRUE(encode_png(5, 0, 1, 2, image.source()).empty()) << "no rows";
    EXPECT_TRUE(encode_png(5, 4, 0, 2, image.source()).empty()) << "bands of no rows";
    const BandSource fails_third = [&](int top, int rows, int worker) {
        return top == 2 ? PixelRows{} : image.source()(top, rows, worker);
    };
    EXPECT_TRUE(encode_png(5, 4, 1, 1, fails_third).empty()) << "a band that cannot be made";
    EXPECT_TRUE(encode_png(5, 4, 1, 4, fails_third).empty()) << "the same among workers";
}

} // namespace
