// zorvane-cli render: every format, read back with the tools that read it.

#include "cli_support.h"
#include "programs/reader.h"
#include "programs/tree_check.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Renders small programs with the command-line tool and reads the results back: PNG and SVG as
// pixels, EPS as lines, EMF as records, and program files as text and through stats. render_png
// serves the PNG tests by putting the command before the given options and the output name after
// them. It writes to out.png each time, so a second call in a test replaces the file, while the
// image returned earlier stays in memory. The pixels looked at are worked out from the drawing's
// bounds and the picture's size, so a change of margin or default size moves them.
QImage render_png(ScratchDir& folder, std::vector<std::string> args) {
    args.insert(args.begin(), "render");
    args.insert(args.end(), {"-o", "out.png"});
    const CliResult result = run_cli(args, folder.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return QImage(QString::fromStdString(folder.file("out.png")));
}

// Exact white is required: a pixel with the faintest blend of the line counts as drawn on.
bool is_white(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// FWD_10 measures [-2, -2, 12, 2]; stretched over 512 x 512 that is 36.57 px
// per unit across and 128 down, with (0, 0) at (73, 256): the line runs from
// x 73 to 439 along row 256.
TEST(RenderPng, StretchesTheBoundsOverThePicture) {
    ScratchDir folder;
    const QImage image = render_png(folder, {"--expr", "( FWD_10 )"});
    ASSERT_EQ(image.size(), QSize(512, 512));
    // Stays one pixel inside the computed ends, 73 and 439, where rounding decides. White rows
    // above and below show that the line is one pixel thick with no blended edge.
    for (int x = 74; x <= 438; ++x) {
        EXPECT_EQ(image.pixel(x, 256), qRgb(0, 0, 0)) << x;
        EXPECT_TRUE(is_white(image, x, 255) && is_white(image, x, 257)) << x;
    }
    // The checks beyond the ends leave a pixel of slack as well: 72 and 440 are not looked at.
    EXPECT_TRUE(is_white(image, 71, 256));
    EXPECT_TRUE(is_white(image, 441, 256));
}

TEST(RenderPng, SizeColourAndPenAreTheGivenOnes) {
    ScratchDir folder;
    // 300 x 100: 25 px per unit down puts the line on row 50.
    const QImage small =
        render_png(folder, {"--expr", "( BLOCK ( RED_64 ) ( RED_64 ) ( GRN_32 ) ( FWD_10 ) )",
                            "--size", "300x100"});
    ASSERT_EQ(small.size(), QSize(300, 100));
    // Colour steps add up: 64 and 64 make 128 red, and 32 is the green. Column 150 is well inside
    // the line, which at 300 / 14 px per unit runs from about 43 to 257.
    EXPECT_EQ(small.pixel(150, 50), qRgb(128, 32, 0));
    EXPECT_TRUE(is_white(small, 150, 49));

    const QImage wide = render_png(folder, {"--expr", "( FWD_10 )", "--pen", "5"});
    // A pen of 5 centred on row 256 covers 254 to 258; row 251 is clear of it.
    EXPECT_EQ(wide.pixel(256, 254), qRgb(0, 0, 0));
    EXPECT_EQ(wide.pixel(256, 258), qRgb(0, 0, 0));
    EXPECT_TRUE(is_white(wide, 256, 251));
}

// An L: forward along +x, a right turn, forward along +y. With +y up the
// first leg is the picture's bottom edge and the second climbs its right edge.
TEST(RenderPng, TurtleYPointsUp) {
    ScratchDir folder;
    const QImage image =
        render_png(folder, {"--expr", "( BLOCK ( FWD_10 ) ( RIGHT_90 ) ( FWD_10 ) )"});
    // The bounds are 14 units each way, so the 10-unit legs lie on row 439 and column 439, and 256
    // is the middle of each. With y pointing down the first leg would be on row 73, which has to
    // be white.
    EXPECT_EQ(image.pixel(256, 439), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(439, 256), qRgb(0, 0, 0));
    EXPECT_TRUE(is_white(image, 256, 73));
    EXPECT_TRUE(is_white(image, 73, 256));
}

TEST(RenderPng, TheStepLimitCutsThePicture) {
    ScratchDir folder;
    // One step: only the first leg, fitted by its own bounds.
    const QImage image = render_png(
        folder, {"--expr", "( BLOCK ( FWD_10 ) ( RIGHT_90 ) ( FWD_10 ) )", "--max-steps", "1"});
    // The bounds are those of FWD_10 alone, so the leg is back on the middle row instead of row
    // 439. The second leg would have covered column 439.
    EXPECT_EQ(image.pixel(256, 256), qRgb(0, 0, 0));
    EXPECT_TRUE(is_white(image, 439, 100));
}

// Looks at the 5 x 5 pixels around a point, because another renderer may place the line a pixel
// off or blend its edges. It returns 255 when they are all white. The point must be at least 2
// pixels from the picture's edge.
int darkest_near(const QImage& image, int x, int y) {
    int darkest = 255;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            darkest = std::min(darkest, qGray(image.pixel(x + dx, y + dy)));
        }
    }
    return darkest;
}

TEST(RenderSvg, DrawsTheSamePicture) {
    ScratchDir folder;
    const CliResult result = run_cli(
        {"render", "--expr", "( BLOCK ( FWD_10 ) ( RIGHT_90 ) ( FWD_10 ) )", "-o", "out.svg"},
        folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    QSvgRenderer renderer(QString::fromStdString(folder.file("out.svg")));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 512, 512));
    QImage image(512, 512, QImage::Format_RGB32);
    // Filled with a colour the drawing does not use, so a background that the SVG leaves unpainted
    // shows up in the white check.
    image.fill(Qt::red);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    EXPECT_TRUE(is_white(image, 10, 10)) << "the background is painted white";
    // These are the points of the PNG test for the same program: both legs are dark and the top
    // edge is white.
    EXPECT_LT(darkest_near(image, 256, 439), 128);
    EXPECT_LT(darkest_near(image, 439, 256), 128);
    EXPECT_EQ(darkest_near(image, 256, 73), 255);
}

TEST(RenderEps, CarriesTheBoundingBoxAndTheStepLimit) {
    ScratchDir folder;
    const CliResult result = run_cli({"render", "--expr", "( BLOCK ( LEFT_90 ) ( FWD_10 ) )", "-o",
                                      "a.eps", "--max-steps", "150"},
                                     folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<std::string> lines = split_lines(read_file(folder.file("a.eps")));
    ASSERT_GT(lines.size(), 13u);
    EXPECT_EQ(lines[0], "%!PS-Adobe-3.0 EPSF-3.0");
    // Left is towards negative y, so the line ends at (0, -10). A margin of 2 on each side gives
    // -2 -12 2 2, in turtle units and not stretched.
    EXPECT_EQ(lines[1], "%%BoundingBox: -2 -12 2 2");
    EXPECT_EQ(lines[12], "/MAXSTEPS 150 def");
}

// The records of an enhanced metafile: type and size, then the fields.
struct EmfRecord {
    std::uint32_t type;
    std::vector<std::uint32_t> words; // the record's 32-bit words after type and size
};

// Walks the file from record to record by the size that each one states. That size counts the
// whole record, including the 8 bytes of type and size. memcpy is used because the bytes of a
// string need not be aligned for 32-bit reads.
std::vector<EmfRecord> emf_records(const std::string& bytes) {
    std::vector<EmfRecord> records;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        std::memcpy(&type, bytes.data() + at, 4);
        std::memcpy(&size, bytes.data() + at + 4, 4);
        // A size of 0 would keep the loop in place for ever, and one below 8 would wrap round in
        // the unsigned size - 8. A record reaching past the end would be read out of bounds. The
        // records before the bad one are still returned.
        if (size < 8 || at + size > bytes.size()) {
            ADD_FAILURE() << "bad record at " << at;
            break;
        }
        // A record of 20 bytes has (20 - 8) / 4 = 3 words.
        EmfRecord record{type, std::vector<std::uint32_t>((size - 8) / 4)};
        std::memcpy(record.words.data(), bytes.data() + at + 8, record.words.size() * 4);
        records.push_back(record);
        at += size;
    }
    return records;
}

constexpr std::uint32_t kEmrHeader = 1, kEmrEof = 14, kEmrSetMapMode = 17, kEmrCreatePen = 38,
                        kEmrLineTo = 54;

TEST(RenderEmf, MappingModePenAndLines) {
    struct Case {
        std::vector<std::string> options;
        std::uint32_t mode;
        std::uint32_t pen;
    };
    // The first case gives no options and so fixes the defaults: mapping mode 2 and a pen of width
    // 1.
    const Case cases[] = {
        {{}, 2, 1}, {{"--map", "HE", "--pen", "3"}, 5, 3}, {{"--map", "TX"}, 1, 1}};
    ScratchDir folder;
    for (const Case& c : cases) {
        std::vector<std::string> args{"render", "--expr", "( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )",
                                      "-o", "a.emf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliResult result = run_cli(args, folder.path());
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const std::vector<EmfRecord> records = emf_records(read_file(folder.file("a.emf")));
        // front() and back() need records to be there, and emf_records may return none.
        ASSERT_GE(records.size(), 3u);
        EXPECT_EQ(records.front().type, kEmrHeader);
        // Word 8 lies 40 bytes into the header record, behind two rectangles of four words each.
        EXPECT_EQ(records.front().words[8], 0x464D4520u) << "the \" EMF\" signature";
        EXPECT_EQ(records.back().type, kEmrEof);
        std::vector<std::pair<int, int>> lines;
        for (const EmfRecord& record : records) {
            if (record.type == kEmrSetMapMode) {
                EXPECT_EQ(record.words[0], c.mode);
            } else if (record.type == kEmrCreatePen) {
                // Words 0 and 1 are the pen's handle and style; the width follows them.
                EXPECT_EQ(record.words[2], c.pen) << "the pen's width";
            } else if (record.type == kEmrLineTo) {
                // Coordinates are signed, so the cast brings back a negative one from its unsigned
                // word.
                lines.emplace_back(static_cast<int>(record.words[0]),
                                   static_cast<int>(record.words[1]));
            }
        }
        // One turtle unit per logical unit, the turtle's own coordinates.
        const std::vector<std::pair<int, int>> expected{{10, 0}, {10, 10}, {0, 10}};
        // Three rounds of forward and right turn go along +x, +y and -x. The square's fourth side
        // is not drawn, so there are three lines, and their order counts.
        EXPECT_EQ(lines, expected);
    }
}

TEST(RenderFiles, TurtleAndPopulationFilesHoldTheProgram) {
    ScratchDir folder;
    const char* program = "( BLOCK ( FWD_10 ) ( REPEAT_3 ( RIGHT_90 ) ) )";
    // Stops the test on failure, since the checks below need the file.
    ASSERT_EQ(run_cli({"render", "--expr", program, "-o", "t.txt"}, folder.path()).exit_code, 0);
    ASSERT_EQ(run_cli({"render", "--expr", program, "-o", "p.lpf"}, folder.path()).exit_code, 0);
    EXPECT_EQ(read_file(folder.file("t.txt")), "1\n"
                                               "( BLOCK\n"
                                               "    ( FWD_10 )\n"
                                               "    ( REPEAT_3\n"
                                               "        ( RIGHT_90 )\n"
                                               "    )\n"
                                               ")\n");
    EXPECT_EQ(read_file(folder.file("p.lpf")),
              "1\n ( BLOCK  ( FWD_10 )  ( REPEAT_3  ( RIGHT_90 )  )  ) \n");
    // Both read back as the tool's own inputs.
    const CliResult from_txt = run_cli({"stats", "t.txt"}, folder.path());
    // --lifer 0 is needed for equal output: stats of a whole population file puts the lifer's
    // number into the line.
    const CliResult from_lpf = run_cli({"stats", "p.lpf", "--lifer", "0"}, folder.path());
    EXPECT_EQ(from_txt.exit_code, 0);
    EXPECT_EQ(from_txt.out, from_lpf.out);
}

} // namespace
