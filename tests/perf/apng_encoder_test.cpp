// The APNG encoder's chunks as the format lays them down: acTL before the
// first frame with the frame count, each frame's fcTL with its area and
// delay, the first frame's data as IDAT and the others' as fdAT, one run
// of sequence numbers over fcTL and fdAT together; pngcheck checks the CRCs
// and the zlib streams. Areas outside the picture, and a first frame that is
// not all of it, are refused.

#include "output/png_encoder.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Chunk {
    std::string type;
    std::vector<unsigned char> data;
};

std::uint32_t u32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::vector<Chunk> chunks_of(const std::vector<unsigned char>& file) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = u32(&file[at]);
        chunks.push_back(
            {std::string(file.begin() + at + 4, file.begin() + at + 8),
             std::vector<unsigned char>(file.begin() + at + 8, file.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

struct Control {
    std::uint32_t sequence, width, height, left, top;
    std::uint16_t delay, per_second;
};
Control control_of(const Chunk& chunk) {
    const unsigned char* d = chunk.data.data();
    return {u32(d),
            u32(d + 4),
            u32(d + 8),
            u32(d + 12),
            u32(d + 16),
            static_cast<std::uint16_t>(d[20] << 8 | d[21]),
            static_cast<std::uint16_t>(d[22] << 8 | d[23])};
}

constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Every pixel of every frame one colour: what the rows hold does not matter here.
BandSource plain(std::vector<std::uint32_t>& pixels) {
    pixels.assign(kWidth * kHeight, 0xFF2040F0u);
    return [&pixels](int top, int, int) {
        return PixelRows{pixels.data() + static_cast<std::ptrdiff_t>(top) * kWidth, kWidth};
    };
}

} // namespace

TEST(ApngEncoder, ChunksCarryEachFramesAreaDelayAndSequence) {
    std::vector<std::uint32_t> pixels;
    ApngEncoder encoder(kWidth, kHeight, 4, 3);
    struct Frame {
        FrameArea area;
        std::uint32_t delay_ms;
        std::uint16_t delay, per_second; // as written
    };
    const Frame frames[] = {
        {{0, 0, kWidth, kHeight}, 40, 40, 1000},
        {{5, 6, 10, 9}, 70000, 7000, 100},    // past 65.535 s: hundredths
        {{39, 29, 1, 1}, 601000, 60100, 100}, // the tool's longest hold and a frame
        {{0, 0, 1, 1}, 0, 0, 1000},
    };
    for (const Frame& frame : frames) {
        ASSERT_TRUE(encoder.add_frame(frame.area, plain(pixels), frame.delay_ms));
    }
    const std::vector<unsigned char> file = encoder.finish(0);
    ASSERT_FALSE(file.empty());
    const std::vector<Chunk> chunks = chunks_of(file);
    std::string types;
    for (const Chunk& chunk : chunks) {
        types += chunk.type + ' ';
    }
    // Bands of 4 rows: the first frame's 30 rows in 8 IDATs, the second's 9
    // in 3 fdATs, the last two in one each.
    EXPECT_EQ(types, "IHDR acTL fcTL IDAT IDAT IDAT IDAT IDAT IDAT IDAT IDAT fcTL fdAT fdAT "
                     "fdAT fcTL fdAT fcTL fdAT IEND ");
    ASSERT_EQ(chunks[1].data.size(), 8u);
    EXPECT_EQ(u32(chunks[1].data.data()), 4u) << "frames";
    EXPECT_EQ(u32(chunks[1].data.data() + 4), 0u) << "played for ever";
    std::uint32_t next = 0;
    std::size_t frame = 0;
    for (const Chunk& chunk : chunks) {
        if (chunk.type == "fdAT") {
            EXPECT_EQ(u32(chunk.data.data()), next++);
        }
        if (chunk.type != "fcTL") {
            continue;
        }
        ASSERT_EQ(chunk.data.size(), 26u);
        const Control c = control_of(chunk);
        const Frame& f = frames[frame++];
        EXPECT_EQ(c.sequence, next++);
        EXPECT_EQ(c.left, static_cast<std::uint32_t>(f.area.left));
        EXPECT_EQ(c.top, static_cast<std::uint32_t>(f.area.top));
        EXPECT_EQ(c.width, static_cast<std::uint32_t>(f.area.width));
        EXPECT_EQ(c.height, static_cast<std::uint32_t>(f.area.height));
        EXPECT_EQ(c.delay, f.delay) << "frame " << frame;
        EXPECT_EQ(c.per_second, f.per_second) << "frame " << frame;
        EXPECT_EQ(chunk.data[24], 0) << "left as it is";
        EXPECT_EQ(chunk.data[25], 0) << "over what lies under it";
    }
    EXPECT_EQ(frame, 4u);

    ScratchDir folder;
    write_file(folder.file("a.png"), std::string(file.begin(), file.end()));
    const ToolRun check = run_tool("pngcheck", {folder.file("a.png")}, "", 60000);
    EXPECT_EQ(check.exit_code, 0) << check.out;
}

TEST(ApngEncoder, AreasOutsideThePictureAreRefused) {
    std::vector<std::uint32_t> pixels;
    const struct {
        const char* name;
        FrameArea first;
        FrameArea second;
    } cases[] = {
        {"a first frame that is not all of the picture", {0, 0, kWidth, kHeight - 1}, {}},
        {"past the right edge", {0, 0, kWidth, kHeight}, {kWidth - 2, 0, 3, 1}},
        {"above the top", {0, 0, kWidth, kHeight}, {0, -1, 1, 1}},
        {"empty", {0, 0, kWidth, kHeight}, {3, 3, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ApngEncoder encoder(kWidth, kHeight, 8, 1);
        const bool first = encoder.add_frame(c.first, plain(pixels), 40);
        if (first) {
            EXPECT_FALSE(encoder.add_frame(c.second, plain(pixels), 40));
            EXPECT_FALSE(encoder.add_frame({0, 0, 1, 1}, plain(pixels), 40)) << "and after";
        }
        EXPECT_TRUE(encoder.finish(0).empty());
    }
}
