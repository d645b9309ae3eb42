// zorvane-cli animate and timelapse, read back by outside readers: ImageMagick
// counts the frames of the GIF and the APNG (through ffmpeg) and gives their
// last frames, which must be render's pixels; xmllint accepts the SVGs.

#include "cli_support.h"
#include "tests/support/tool_run.h"

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char kColourful[] =
    "( REPEAT_50 ( BLOCK ( FWD_100 ) ( RIGHT_45 ) ( RED_64 ) ( BLU_16 ) ) ( RIGHT_15 ) )";

CliResult run_ok(const std::vector<std::string>& args, const ScratchDir& folder) {
    const CliResult result = run_cli(args, folder.path());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result;
}

// Every frame as ImageMagick composes it, in order; reading an APNG needs
// its apng: prefix.
std::vector<QImage> frames_of(const ScratchDir& folder, const std::string& name) {
    const std::string dir = folder.file(name + ".frames");
    QDir().mkpath(QString::fromStdString(dir));
    const bool apng = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    const std::string input = (apng ? "apng:" : "") + folder.file(name);
    EXPECT_EQ(run_tool("convert", {input, "-coalesce", dir + "/frame_%04d.png"}).exit_code, 0);
    std::vector<QImage> frames;
    for (const QString& file : QDir(QString::fromStdString(dir)).entryList({"frame_*.png"})) {
        frames.push_back(
            QImage(QString::fromStdString(dir) + "/" + file).convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

// The frames an APNG holds as written: its fcTL chunks.
int apng_frame_count(const std::string& path) {
    const std::string bytes = read_file(path);
    int frames = 0;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const auto length =
            static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) << 24 |
                                     static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                     static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                     static_cast<unsigned char>(bytes[at + 3]));
        frames += bytes.compare(at + 4, 4, "fcTL") == 0;
        at += 12 + length;
    }
    return frames;
}

QImage rendered(const ScratchDir& folder, std::vector<std::string> program,
                const std::string& size) {
    program.insert(program.begin(), "render");
    program.insert(program.end(), {"--size", size, "-o", "render.png"});
    run_ok(program, folder);
    return QImage(QString::fromStdString(folder.file("render.png")))
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels of a and b that differ outside the rectangle left out.
int differences(const QImage& a, const QImage& b, const QRect& left_out = QRect()) {
    if (a.size() != b.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += !left_out.contains(x, y) && a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count;
}

// How a GIF's reduced colours keep a picture: white stays white and every
// line stays a line, in about its colour (the mean difference of a line's
// channels, 0 to 255, is returned; -1 when the shapes differ).
double palette_error(const QImage& want, const QImage& got, const QRect& left_out = QRect()) {
    if (want.size() != got.size()) {
        return -1;
    }
    double error = 0;
    int lines = 0;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QRgb a = want.pixel(x, y);
            const QRgb b = got.pixel(x, y);
            if (left_out.contains(x, y)) {
                continue;
            }
            if ((a == qRgb(255, 255, 255)) != (b == qRgb(255, 255, 255))) {
                return -1;
            }
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
            lines += a != qRgb(255, 255, 255);
        }
    }
    return lines == 0 ? 0 : error / (3.0 * lines);
}

bool xml_well_formed(const std::string& path) {
    return run_tool("xmllint", {"--noout", path}).exit_code == 0;
}

} // namespace

// 1.2 s at 10 frames a second: 12 frames, the last render's picture. The APNG
// holds 12 frames, which ffmpeg plays at its own rate: 1.2 s and the 0.5 s
// hold make 17 at 10 a second, the last of them the finished picture too.
TEST(Animate, RasterFramesEndOnRendersPicture) {
    ScratchDir folder;
    const std::vector<std::string> program = {"--expr", kColourful};
    const QImage expected = rendered(folder, program, "160x120");
    for (const std::string name : {"drawing.gif", "drawing.png"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> args = {"animate", "--size", "160x120", "--duration",
                                         "1.2",     "--fps",  "10",      "--hold",
                                         "0.5",     "-o",     name};
        args.insert(args.end(), program.begin(), program.end());
        run_ok(args, folder);
        const std::vector<QImage> frames = frames_of(folder, name);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.size(), name == "drawing.gif" ? 12u : 17u);
        EXPECT_EQ(differences(frames.back(), expected), 0);
        // The drawing grows: its first frame is part of the picture.
        EXPECT_GT(differences(frames.front(), expected), 0);
    }
    EXPECT_EQ(apng_frame_count(folder.file("drawing.png")), 12);
    EXPECT_EQ(run_tool("pngcheck", {folder.file("drawing.png")}).exit_code, 0);
}

// A line whose colour changes at every step: more colours than a GIF holds,
// so libimagequant picks 256 and each pixel takes the nearest of them.
TEST(Animate, AGifOfManyColoursKeepsThePictureWithinItsPalette) {
    ScratchDir folder;
    const std::vector<std::string> program = {
        "--expr",
        "( REPEAT_100 ( REPEAT_10 ( BLOCK ( FWD_10 ) ( RED_1 ) ) ( BLOCK ( GRN_3 ) ( RIGHT_45 ) ) "
        "( RIGHT_2 ) ) ( BLU_8 ) )"};
    const QImage expected = rendered(folder, program, "200x200");
    const ToolRun colours = run_tool("identify", {"-format", "%k", folder.file("render.png")});
    ASSERT_EQ(colours.exit_code, 0);
    ASSERT_GT(std::atoi(colours.out.c_str()), 256);
    std::vector<std::string> args = {"animate", "--size", "200x200", "--duration", "0.4",
                                     "--fps",   "5",      "-o",      "many.gif"};
    args.insert(args.end(), program.begin(), program.end());
    run_ok(args, folder);
    const std::vector<QImage> frames = frames_of(folder, "many.gif");
    ASSERT_EQ(frames.size(), 2u);
    const double error = palette_error(expected, frames.back());
    EXPECT_GE(error, 0);
    EXPECT_LT(error, 4.0);
}

TEST(Animate, TheSvgIsWellFormedAndEachLineAppearsInTime) {
    ScratchDir folder;
    run_ok({"animate", "--expr", "( REPEAT_10 ( FWD_10 ) ( RIGHT_45 ) ( RIGHT_1 ) )", "--duration",
            "2", "--hold", "1", "-o", "drawing.svg"},
           folder);
    const std::string svg = read_file(folder.file("drawing.svg"));
    EXPECT_TRUE(xml_well_formed(folder.file("drawing.svg")));
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    // Ten lines, line k drawn by step 3k + 1 of 30. The 2 s are 200
    // hundredths, and hundredth i shows the steps 30 (i + 1) / 200 reach, so
    // line k appears in hundredth ceil((3k + 1) x 20 / 3) - 1 of the 3 s
    // play: the first at 0.06 s, the last at 1.86 s.
    std::size_t paths = 0;
    for (std::size_t at = svg.find("<path"); at != std::string::npos;
         at = svg.find("<path", at + 1)) {
        ++paths;
    }
    EXPECT_EQ(paths, 10u);
    EXPECT_NE(svg.find("keyTimes=\"0;0.02\""), std::string::npos);
    EXPECT_NE(svg.find("keyTimes=\"0;0.62\""), std::string::npos);
    EXPECT_NE(svg.find("dur=\"3s\" repeatCount=\"indefinite\""), std::string::npos);
}

TEST(Animate, OptionsOutsideTheirRangesAreUsageErrors) {
    ScratchDir folder;
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"-o", "a.svg", "--fps", "10"}, "--fps does not apply to 'a.svg'"},
        {{"-o", "a.bmp"}, "'a.bmp' does not end in .svg, .png or .gif"},
        {{"-o", "a.gif", "--fps", "51"}, "--fps takes a whole number from 1 to 50, not '51'"},
        {{"-o", "a.gif", "--duration", "0"}, "--duration takes seconds from 0.01 to 600, not '0'"},
        {{"-o", "a.gif", "--hold", "-1"}, "--hold takes seconds from 0 to 600, not '-1'"},
        {{"-o", "a.gif", "--size", "0x5"}, "--size takes WIDTHxHEIGHT, each from 1 to 16384"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"animate", "--expr", "( FWD_10 )"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult result = run_cli(args, folder.path());
        EXPECT_EQ(result.exit_code, 2) << c.problem;
        EXPECT_NE(result.err.find(c.problem), std::string::npos) << result.err;
    }
    EXPECT_TRUE(folder.entries().empty());
}

// A session with a branch: 0..4, then 5 and 6 bred again from 2. The line to
// 6 is 0 1 2 5 6, one frame each; the first and last show the fittest lifer
// as render draws it (the GIF within its palette), but for the corner that
// names the generation.
TEST(Timelapse, OneFramePerGenerationAlongTheLine) {
    ScratchDir folder;
    run_ok({"evolve", "--seed", "0.25", "--turtles", "8", "--generations", "4", "--journal",
            "run.zvs", "-o", "a.lpf"},
           folder);
    run_ok({"evolve", "--from", "run.zvs", "--generation", "2", "--seed", "0.5", "--generations",
            "2", "-o", "b.lpf"},
           folder);
    const auto fittest = [&](int generation) {
        const std::string line =
            run_ok({"stats", "run.zvs", "--generation", std::to_string(generation), "--best", "1"},
                   folder)
                .out;
        return json_map(line).at("lifer");
    };
    const QRect corner(0, 0, 260, 24);
    for (const std::string name : {"line.gif", "line.png"}) {
        SCOPED_TRACE(name);
        run_ok({"timelapse", "run.zvs", "-o", name}, folder);
        const std::vector<QImage> frames = frames_of(folder, name);
        ASSERT_FALSE(frames.empty());
        if (name == "line.gif") {
            EXPECT_EQ(frames.size(), 5u);
        } else {
            EXPECT_EQ(apng_frame_count(folder.file(name)), 5);
        }
        const QImage first =
            rendered(folder, {"run.zvs", "--generation", "0", "--lifer", fittest(0)}, "512x512");
        const QImage last =
            rendered(folder, {"run.zvs", "--generation", "6", "--lifer", fittest(6)}, "512x512");
        if (name == "line.gif") {
            EXPECT_GE(palette_error(first, frames.front(), corner), 0);
            EXPECT_GE(palette_error(last, frames.back(), corner), 0);
        } else {
            EXPECT_EQ(differences(frames.front(), first, corner), 0);
            EXPECT_EQ(differences(frames.back(), last, corner), 0);
        }
        EXPECT_GT(differences(frames.back(), last), 0); // the corner's text
    }
    run_ok({"timelapse", "run.zvs", "--generation", "3", "--grid", "-o", "grid.svg"}, folder);
    EXPECT_TRUE(xml_well_formed(folder.file("grid.svg")));
    const std::string svg = read_file(folder.file("grid.svg"));
    std::size_t images = 0;
    for (std::size_t at = svg.find("<image"); at != std::string::npos;
         at = svg.find("<image", at + 1)) {
        ++images;
    }
    EXPECT_EQ(images, 4u);
    // Eight cells in a row of the grid: 800 by 100 pixels.
    EXPECT_NE(svg.find("width=\"800\" height=\"100\" viewBox"), std::string::npos);
}

TEST(Timelapse, AGenerationTheSessionLacksIsNamed) {
    ScratchDir folder;
    run_ok({"evolve", "--seed", "0.25", "--turtles", "8", "--generations", "1", "--journal",
            "run.zvs", "-o", "a.lpf"},
           folder);
    const CliResult result =
        run_cli({"timelapse", "run.zvs", "--generation", "9", "-o", "x.gif"}, folder.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "zorvane-cli: run.zvs: the session holds no generation 9\n");
    const CliResult flag =
        run_cli({"timelapse", "run.zvs", "--grid=yes", "-o", "x.gif"}, folder.path());
    EXPECT_EQ(flag.exit_code, 2);
    EXPECT_NE(flag.err.find("option '--grid' takes no value"), std::string::npos);
}
