/*
 * Checks the Windows metafiles (EMF) that turtle programs are saved as, by reading them back and
 * by converting them with the external emf2svg-conv tool. The reference is the interpreter drawing
 * the same program on a RecordingSurface; its calls must reappear in the file's records and as
 * lines in the SVG. The tests cover five map modes, which differ in unit size and in the direction
 * of y, so device_x and device_y bring coordinates to one scale before they are compared with the
 * frame. The picture made for the clipboard is stretched differently in x and y and has its own
 * checks.
 */
#include "evolve/grow.h"
#include "evolve/random.h"
#include "interp/recording_surface.h"
#include "output/metafile.h"
#include "programs/ops.h"
#include "tests/output/emf_records.h"
#include "tests/output/output_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/tree_builder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

const MapMode kModes[] = {MapMode::Text, MapMode::LoMetric, MapMode::HiMetric, MapMode::LoEnglish,
                          MapMode::HiEnglish};

std::vector<std::uint8_t> bytes_of(const std::string& path) {
    const std::string text = read_file(path);
    return {text.begin(), text.end()};
}

// Five hand-written programs followed by twenty grown from a fixed seed. The order matters: the
// emf2svg test takes list[2], with its several colours and pen changes, for its clipboard picture.
std::vector<ExprTree> programs() {
    std::vector<ExprTree> list;
    list.emplace_back(node(FWD_10));
    list.emplace_back(node(BLOCK, {node(LEFT_90), node(FWD_10)}));
    list.emplace_back(node(BLOCK, {node(FWD_50), node(RED_64), node(RED_64), node(RIGHT_90),
                                   node(PEN_UP), node(FWD_50), node(PEN_DOWN), node(GRN_32),
                                   node(FWD_100), node(BLU_64), node(LEFT_45), node(FWD_50)}));
    list.emplace_back(node(REPEAT_10, {node(FWD_10), node(RIGHT_45), node(BLU_16),
                                       node(REPEAT_3, {node(FWD_5), node(LEFT_90)})}));
    // Moves with the pen up and so draws no line, which covers a metafile without any.
    list.emplace_back(node(BLOCK, {node(PEN_UP), node(FWD_1)}));
    RandomStream random;
    random.seed_random(0.77);
    while (list.size() < 25) {
        list.emplace_back(grow_tree(random, 6, 4, 0.75, 0.3));
    }
    return list;
}

// What the interpreter draws into a metafile of this pen width.
std::vector<SurfaceCall> drawn_calls(const ExprNode* program, int pen_width) {
    TurtleStart start;
    // Has to equal the width passed to save_metafile_path when the calls are compared, because a
    // SelectPen call carries the width as well as the colour.
    start.pen_width = pen_width;
    RecordingSurface surface;
    run_turtle(&surface, start, program, RunMode::Draw);
    return surface.calls;
}

// A point in logical units on the reference device, in hundredths of a mm.
double device_x(MapMode mode, int x) {
    return x * hundredths_mm_per_unit(mode);
}
double device_y(MapMode mode, int y) {
    // Device y grows downwards, so modes whose y points up need the sign turned.
    return (y_points_up(mode) ? -y : y) * hundredths_mm_per_unit(mode);
}

TEST(Metafile, RecordsMirrorTheSurfaceInEveryMode) {
    ScratchDir dir;
    // The length is given because the text holds null characters, and without it the string would
    // end at the first. The count is 7 + 1 + 8 + 2 = 18, both closing nulls included.
    const std::u16string description(u"Zorvane\0MetaFile\0\0", 18);
    const std::vector<ExprTree> list = programs();
    for (const MapMode mode : kModes) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << static_cast<int>(mode) << " program " << i);
            const std::string path = dir.file("m" + std::to_string(i) + ".emf");
            RecordingReport report;
            ASSERT_TRUE(save_metafile_path(path, TurtleStart{}, list[i].get(), mode, 3, report));
            EXPECT_TRUE(report.alerts.empty());
            EXPECT_TRUE(report.statuses.empty());
            const EmfContent content = read_emf(bytes_of(path));
            ASSERT_EQ(content.error, "");
            EXPECT_EQ(content.description, description);
            EXPECT_EQ(content.map_mode, static_cast<int>(mode));
            EXPECT_EQ(content.device_pixels[0], kReferenceWidthPixels);
            EXPECT_EQ(content.device_millimetres[1], kReferenceHeightMillimetres);
            // Each pen created in the records must also be deleted by their end.
            EXPECT_EQ(content.pens_alive, 0);
            EXPECT_EQ(content.calls, drawn_calls(list[i].get(), 3));
            for (const SurfaceCall& call : content.calls) {
                // A SelectPen call keeps the pen's width and colour in the fields that hold
                // coordinates in the other calls.
                if (call.kind == SurfaceCall::SelectPen) {
                    continue;
                }
                EXPECT_GE(device_x(mode, call.a), content.frame.left);
                EXPECT_LE(device_x(mode, call.a), content.frame.right);
                EXPECT_GE(device_y(mode, call.b), content.frame.top);
                EXPECT_LE(device_y(mode, call.b), content.frame.bottom);
            }
        }
    }
}

// The expected frame is in hundredths of a millimetre and the expected bounds are in reference
// pixels.
struct FrameCase {
    MapMode mode;
    Rect frame;
    Rect bounds;
};

// LEFT_90 then FWD_10 measures (-2, -12, 2, 2); a width-1 pen widens the
// frame by half a unit or half a reference pixel, whichever is more.
TEST(Metafile, FrameIsThePicturesExtentInHundredthsOfAMillimetre) {
    // The numbers fit a reference pixel of 25 hundredths and round outwards. In LoMetric a unit is
    // 10, so the left edge is -2 * 10 - 12.5 = -32.5, giving -33, and in pixels -33 / 25 = -1.32,
    // giving -2. There y points up, so the measured top of -12 becomes the bottom: 120 + 12.5
    // gives 133. In LoEnglish half a unit, 12.7, is more than half a pixel: 2 * 25.4 + 12.7 = 63.5
    // gives 64.
    const FrameCase cases[] = {
        {MapMode::LoMetric, {-33, -33, 33, 133}, {-2, -2, 2, 6}},
        {MapMode::HiMetric, {-15, -15, 15, 25}, {-1, -1, 1, 1}},
        {MapMode::LoEnglish, {-64, -64, 64, 318}, {-3, -3, 3, 13}},
        {MapMode::HiEnglish, {-18, -18, 18, 43}, {-1, -1, 1, 2}},
        {MapMode::Text, {-63, -313, 63, 63}, {-3, -13, 3, 3}},
    };
    ScratchDir dir;
    ExprTree program(node(BLOCK, {node(LEFT_90), node(FWD_10)}));
    for (const FrameCase& c : cases) {
        RecordingReport report;
        ASSERT_TRUE(
            save_metafile_path(dir.file("f.emf"), TurtleStart{}, program.get(), c.mode, 1, report));
        const EmfContent content = read_emf(bytes_of(dir.file("f.emf")));
        const Rect& f = content.frame;
        const Rect& b = content.bounds;
        // Compared as vectors so that a failure prints the four numbers.
        EXPECT_EQ((std::vector<int>{f.left, f.top, f.right, f.bottom}),
                  (std::vector<int>{c.frame.left, c.frame.top, c.frame.right, c.frame.bottom}))
            << static_cast<int>(c.mode);
        EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}),
                  (std::vector<int>{c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom}))
            << static_cast<int>(c.mode);
    }
}

TEST(Metafile, NameWithoutDotGetsEmf) {
    ScratchDir dir;
    ExprTree program(node(FWD_10));
    RecordingReport report;
    ASSERT_TRUE(save_metafile_path(dir.file("picture"), TurtleStart{}, program.get(),
                                   MapMode::LoMetric, 1, report));
    // The full listing shows that no file was left under the bare name.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"picture.emf"});
}

TEST(Metafile, ClipboardPictureIsStretchedBothWays) {
    ExprTree program(node(BLOCK, {node(FWD_100), node(LEFT_90), node(FWD_10)}));
    const EmfContent content = read_emf(metafile_bytes(TurtleStart{}, program.get()));
    ASSERT_EQ(content.error, "");
    EXPECT_EQ(content.map_mode, static_cast<int>(MapMode::LoMetric));
    // Starting from 0 counts the turtle's starting point, where the first line begins, as part of
    // the extent.
    int least_x = 0, most_x = 0, least_y = 0, most_y = 0;
    for (const SurfaceCall& call : content.calls) {
        if (call.kind == SurfaceCall::SelectPen) {
            // The clipboard picture is drawn with pen width 0.
            EXPECT_EQ(call.a, 0);
            continue;
        }
        least_x = std::min(least_x, call.a);
        most_x = std::max(most_x, call.a);
        least_y = std::min(least_y, call.b);
        most_y = std::max(most_y, call.b);
    }
    // The measured box (-2, -12, 102, 2) spans 20320 units each way; the
    // lines reach from 2 units inside its left edge to 2 inside its right.
    EXPECT_NEAR(most_x - least_x, 20320.0 * 100 / 104, 1);
    // 100 of 104 units wide comes to about 19538 and 10 of 14 high to about 14514, so the two
    // directions have scales of their own.
    EXPECT_NEAR(most_y - least_y, 20320.0 * 10 / 14, 1);
    const int frame_width = content.frame.right - content.frame.left;
    const int frame_height = content.frame.bottom - content.frame.top;
    // 20320 LoMetric units of 10 hundredths make 203200. The frame may be up to 50 larger, which
    // leaves room for the widening by the pen and for rounding outwards.
    EXPECT_GE(frame_width, 203200);
    EXPECT_LE(frame_width, 203200 + 50);
    EXPECT_GE(frame_height, 203200);
    EXPECT_LE(frame_height, 203200 + 50);
}

struct SvgSegment {
    double x1, y1, x2, y2;
    std::string colour;
};

// Segment coordinates are as written in the path elements; adding tx and ty gives the position on
// the page. A value not found in the text stays 0.
struct Svg {
    double width = 0, height = 0, tx = 0, ty = 0;
    std::vector<SvgSegment> segments;
};

Svg read_svg(const std::string& text) {
    Svg svg;
    std::smatch m;
    // The "re" delimiter is needed because the pattern itself contains )" and would end a plain
    // raw string there.
    const std::regex size(R"re(<svg[^>]*width="([-\d.]+)" height="([-\d.]+)")re");
    if (std::regex_search(text, m, size)) {
        svg.width = std::stod(m[1]);
        svg.height = std::stod(m[2]);
    }
    const std::regex shift(R"re(translate\(([-\d.]+), ([-\d.]+)\))re");
    if (std::regex_search(text, m, shift)) {
        svg.tx = std::stod(m[1]);
        svg.ty = std::stod(m[2]);
    }
    // Accepts just a single line from M to L followed directly by its stroke colour. A path
    // written in another form is passed over and then shows up as a wrong segment count.
    const std::regex path(
        R"re(<path d="M ([-\d.]+),([-\d.]+) L ([-\d.]+),([-\d.]+) " stroke="#([0-9a-fA-F]{6})")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), path);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& p = *it;
        svg.segments.push_back(
            {std::stod(p[1]), std::stod(p[2]), std::stod(p[3]), std::stod(p[4]), p[5].str()});
    }
    return svg;
}

std::string hex_colour(const SurfaceCall& pen) {
    char text[8];
    // Six upper-case digits from red, green and blue in b, c and d. The result is compared as
    // text, so the case of the letters counts.
    std::snprintf(text, sizeof text, "%02X%02X%02X", pen.b, pen.c, pen.d);
    return text;
}

// emf2svg plays the records back on its own: every line must come out where
// the turtle drew it, in its pen's colour, inside the frame and the page.
void check_with_emf2svg(const std::string& tool, const ScratchDir& dir, const std::string& emf,
                        MapMode mode, const std::vector<SurfaceCall>& calls) {
    const std::string svg_path = emf + ".svg";
    const std::string command = tool + " -i " + emf + " -o " + svg_path + " 2>" + dir.file("err");
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir.file("err"));
    const Svg svg = read_svg(read_file(svg_path));
    const EmfContent content = read_emf(bytes_of(emf));
    // The SVG is compared in reference pixels, so hundredths of a millimetre are divided by the
    // size of one pixel.
    const double pixel = kReferencePixelHundredthsMm;
    std::vector<SvgSegment> expected;
    SurfaceCall pen{SurfaceCall::SelectPen, 0, 0, 0, 0};
    double cx = 0, cy = 0;
    for (const SurfaceCall& call : calls) {
        const double x = device_x(mode, call.a) / pixel;
        const double y = device_y(mode, call.b) / pixel;
        if (call.kind == SurfaceCall::SelectPen) {
            pen = call;
        } else if (call.kind == SurfaceCall::LineTo) {
            expected.push_back({cx, cy, x, y, hex_colour(pen)});
        }
        cx = x;
        cy = y;
    }
    // The loop below indexes both lists by the same i, so unequal lengths must end the check here.
    ASSERT_EQ(svg.segments.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SvgSegment& got = svg.segments[i];
        const SvgSegment& want = expected[i];
        EXPECT_EQ(got.colour, want.colour) << i;
        const double xs[] = {got.x1, got.x2};
        const double ys[] = {got.y1, got.y2};
        // The coordinates come from decimal text, hence a tolerance instead of equality.
        EXPECT_NEAR(got.x1, want.x1, 0.01) << i;
        EXPECT_NEAR(got.y1, want.y1, 0.01) << i;
        EXPECT_NEAR(got.x2, want.x2, 0.01) << i;
        EXPECT_NEAR(got.y2, want.y2, 0.01) << i;
        for (int k = 0; k < 2; ++k) {
            // The frame is divided down to pixels, and the 1e-6 absorbs rounding for a point
            // exactly on its edge.
            EXPECT_GE(xs[k], content.frame.left / pixel - 1e-6) << i;
            EXPECT_LE(xs[k], content.frame.right / pixel + 1e-6) << i;
            EXPECT_GE(ys[k], content.frame.top / pixel - 1e-6) << i;
            EXPECT_LE(ys[k], content.frame.bottom / pixel + 1e-6) << i;
            // On the page the translation counts too: a line may fit the frame and still be
            // shifted off the sheet.
            EXPECT_GE(xs[k] + svg.tx, 0);
            EXPECT_LE(xs[k] + svg.tx, svg.width);
            EXPECT_GE(ys[k] + svg.ty, 0);
            EXPECT_LE(ys[k] + svg.ty, svg.height);
        }
    }
}

TEST(Metafile, Emf2svgShowsEveryLineInsideTheFrame) {
    LogCapture quiet;
    const std::string tool = find_on_path("emf2svg-conv");
    ASSERT_FALSE(tool.empty()) << "emf2svg-conv is not on PATH";
    ScratchDir dir;
    const std::vector<ExprTree> list = programs();
    for (const MapMode mode : kModes) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << static_cast<int>(mode) << " program " << i);
            const std::string emf = dir.file("p" + std::to_string(i) + ".emf");
            RecordingReport report;
            ASSERT_TRUE(save_metafile_path(emf, TurtleStart{}, list[i].get(), mode, 1, report));
            // Uses pen width 1, as the saved file does.
            check_with_emf2svg(tool, dir, emf, mode, drawn_calls(list[i].get(), 1));
        }
    }
    const std::vector<std::uint8_t> clip = metafile_bytes(TurtleStart{}, list[2].get());
    write_file(dir.file("clip.emf"), std::string(clip.begin(), clip.end()));
    // Rebuilds the clipboard stretch separately: the measured box is spread over 20320 units each
    // way, so a box 104 wide gets an x scale of about 195.4.
    const Rect box = run_turtle(nullptr, TurtleStart{}, list[2].get(), RunMode::Measure).bounds;
    TurtleStart stretched;
    stretched.x_scale = 20320.0 / (box.right - box.left);
    stretched.y_scale = 20320.0 / (box.bottom - box.top);
    RecordingSurface surface;
    run_turtle(&surface, stretched, list[2].get(), RunMode::Draw);
    // LoMetric is the map mode that metafile_bytes records.
    check_with_emf2svg(tool, dir, dir.file("clip.emf"), MapMode::LoMetric, surface.calls);
}

} // namespace
