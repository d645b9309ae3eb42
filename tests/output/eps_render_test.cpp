/*
 * Draws turtle programs twice and compares the pictures: once by rasterising the surface calls the
 * interpreter makes, once by writing EPS and having Ghostscript turn it into pixels. The programs
 * come from a hand-written table and from seeded random growth. For each one a Measure run gives
 * the bounds, and the same bounds and step limit then go to the reference and to the EPS writer.
 * One Ghostscript run takes the whole batch, so page order is what ties a rendered page to its
 * program. A last test feeds the comparison small differences to prove that it notices them.
 */
#include "evolve/grow.h"
#include "evolve/random.h"
#include "interp/recording_surface.h"
#include "output/eps.h"
#include "programs/ops.h"
#include "tests/output/output_support.h"
#include "tests/output/raster.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_tree.h"
#include "tests/support/tree_builder.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One case: the name appears in failure messages, and the limit serves both as the interpreter's
// max_steps and as the EPS writer's step limit, so both stop at the same place.
struct Picture {
    std::string name;
    ExprTree program;
    std::int64_t limit;
};

ExprNode* block(std::initializer_list<ExprNode*> children) {
    return node(BLOCK, children);
}

// Red 255 from 0, one addition at a time.
ExprNode* full_red() {
    // 3 * 64 + 32 + 16 + 8 + 3 + 2 + 1 + 1 = 255, the largest value a channel byte holds.
    return block({node(RED_64), node(RED_64), node(RED_64), node(RED_32), node(RED_16), node(RED_8),
                  node(RED_3), node(RED_2), node(RED_1), node(RED_1)});
}

std::vector<Picture> table() {
    std::vector<Picture> pictures;
    const auto add = [&](const char* name, ExprNode* program, std::int64_t limit = 10240) {
        pictures.push_back({name, ExprTree(program), limit});
    };
    add("pen-up move back along a line",
        block({node(FWD_100), node(RIGHT_90), node(RIGHT_90), node(PEN_UP), node(FWD_50),
               node(RIGHT_90), node(FWD_10), node(PEN_DOWN), node(FWD_10)}));
    add("colour set while the pen is up",
        block({node(PEN_UP), node(GRN_64), node(GRN_64), node(FWD_10), node(PEN_DOWN), node(FWD_50),
               node(BLU_32), node(LEFT_45), node(FWD_50)}));
    add("full channel",
        block({full_red(), node(FWD_100), node(LEFT_90), node(GRN_64), node(FWD_50)}));
    // Five additions of 64 make 64, 128, 192, 256 and 320, so the fourth already passes what a
    // byte can hold.
    add("colours wrap", block({node(REPEAT_5, {node(BLU_64), node(FWD_10), node(RIGHT_15)})}));
    add("conditionals",
        block({node(IF_PEN_UP, {node(FWD_50), block({node(LEFT_90), node(FWD_50)})}), node(PEN_UP),
               node(IF_PEN_DOWN,
                    {node(FWD_50), block({node(PEN_DOWN), node(RIGHT_45), node(FWD_50)})}),
               node(IF_PEN_UP, {node(FWD_100)}),
               node(IF_PEN_DOWN, {node(LEFT_90), node(FWD_3), node(FWD_100)}), node(FWD_10)}));
    // Conditionals are no steps: the limit ends the run on the fourth move.
    add("conditionals take no steps",
        node(REPEAT_10, {node(IF_PEN_DOWN, {node(FWD_10), node(FWD_100)}), node(LEFT_90),
                         node(IF_PEN_UP, {node(FWD_100), node(RED_64)})}),
        10);
    // An outer pass takes 10 * 2 + 1 = 21 steps, so 150 steps are 7 passes (147) and 3 steps of
    // the eighth, which puts the limit inside the inner loop.
    add("limit inside nested repeats, moves after the loops",
        block({node(REPEAT_10, {node(REPEAT_10, {node(FWD_5), node(RIGHT_10)}), node(FWD_10)}),
               node(FWD_100), node(LEFT_90), node(FWD_100)}),
        150);
    // Three passes of two steps use up exactly 6, with FWD_50 still to come.
    add("limit on a loop's last step",
        block({node(REPEAT_3, {node(FWD_10), node(LEFT_90)}), node(FWD_50)}), 6);
    // Here and in the next case the limit is used up before the first step, and the EPS must agree
    // with the interpreter on what is left to draw.
    add("limit of 0", block({node(FWD_50), node(RIGHT_90), node(FWD_50)}), 0);
    add("negative limit", node(FWD_50), -5);
    return pictures;
}

// Grown as the population windows grow them, and random over all 55
// operations, with limits that often stop them part-way.
std::vector<Picture> grown(int wanted) {
    std::vector<Picture> pictures;
    // Both generators start from fixed seeds, so a failing "grown 7" can be reproduced by running
    // the test again.
    RandomStream random;
    random.seed_random(0.318);
    std::mt19937 rng(2024);
    const std::int64_t limits[] = {10240, 3000, 700, 120, 37};
    // Oversized pictures are skipped, so the loop allows 20 tries per wanted picture and may
    // return fewer; the caller checks the count.
    for (int i = 0; static_cast<int>(pictures.size()) < wanted && i < 20 * wanted; ++i) {
        // Odd tries use grow_tree and even ones random_tree. With five limits taken in turn, ten
        // successive tries pair both sources with each limit.
        ExprTree tree = i % 2 ? grow_tree(random, 6, 4, 0.75, 0.3) : random_tree(rng);
        const std::int64_t limit = limits[i % 5];
        TurtleStart start;
        start.max_steps = limit;
        const Rect box = run_turtle(nullptr, start, tree.get(), RunMode::Measure).bounds;
        // At one pixel per unit this keeps pages to about 500 pixels a side.
        if (box.right - box.left > 500 || box.bottom - box.top > 500) {
            continue;
        }
        pictures.push_back({"grown " + std::to_string(i), std::move(tree), limit});
    }
    return pictures;
}

// The interpreter's picture at one turtle unit per pixel.
Reference interpreter_picture(const Picture& picture, Rect* box) {
    TurtleStart start;
    // Measure and Draw share this start, because a different limit would give a box that does not
    // fit the drawn lines.
    start.max_steps = picture.limit;
    *box = run_turtle(nullptr, start, picture.program.get(), RunMode::Measure).bounds;
    RecordingSurface surface;
    run_turtle(&surface, start, picture.program.get(), RunMode::Draw);
    return rasterise(surface.calls, *box);
}

// Renders every picture's EPS with one Ghostscript run and compares each page.
void check_rendering(const std::vector<Picture>& pictures) {
    const std::string gs = find_on_path("gs");
    ASSERT_FALSE(gs.empty()) << "Ghostscript (gs) is not on PATH";
    ScratchDir dir;
    std::vector<Reference> expected;
    // At 72 dpi a PostScript point is one pixel, and EPSCrop cuts the page to the bounding box,
    // which lets it line up with the reference. The page counter runs on across the input files,
    // so an EPS giving no page or two would shift the pages after it.
    std::string command = gs +
                          " -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw "
                          "-sOutputFile=" +
                          dir.file("page%04d.ppm");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        Rect box{};
        expected.push_back(interpreter_picture(pictures[i], &box));
        const std::string path = dir.file("picture" + std::to_string(i) + ".eps");
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        write_eps(file, pictures[i].program.get(), box, pictures[i].limit);
        // Buffered output may fail only on closing, and Ghostscript needs the complete file.
        ASSERT_EQ(std::fclose(file), 0);
        command += " " + path;
    }
    command += " 2>" + dir.file("gs.log");
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir.file("gs.log"));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        char page[32];
        // Ghostscript counts pages from 1, so picture0.eps comes out as page0001.ppm.
        std::snprintf(page, sizeof page, "page%04zu.ppm", i + 1);
        const Image rendered = read_ppm(dir.file(page));
        ASSERT_GT(rendered.width, 0) << pictures[i].name << ": no page";
        EXPECT_EQ(compare_within_one_pixel(expected[i], rendered), "") << pictures[i].name;
    }
}

// Conditionals short of a branch log every time they run.
TEST(EpsRender, GhostscriptDrawsWhatTheInterpreterDraws) {
    LogCapture quiet;
    check_rendering(table());
}

TEST(EpsRender, GrownProgramsToo) {
    LogCapture quiet;
    const std::vector<Picture> pictures = grown(300);
    ASSERT_EQ(pictures.size(), 300u);
    check_rendering(pictures);
}

// The comparison itself must see the faults it is there for.
TEST(EpsRender, ComparisonSeesColourAndMissingLines) {
    std::vector<SurfaceCall> calls = {{SurfaceCall::SelectPen, 0, 255, 0, 0},
                                      {SurfaceCall::MoveTo, 0, 0, 0, 0},
                                      {SurfaceCall::LineTo, 40, 0, 0, 0}};
    const Rect box{-2, -2, 42, 2};
    const Reference red = rasterise(calls, box);
    EXPECT_EQ(compare_within_one_pixel(red, red.image), "");
    // A single step in one channel, 254 for 255, must already count as a different colour.
    calls[0].b = 254;
    EXPECT_NE(compare_within_one_pixel(red, rasterise(calls, box).image), "");
    calls[0].b = 255;
    // The line now ends at 20 where the reference goes on to 40.
    calls[2].a = 20;
    EXPECT_NE(compare_within_one_pixel(red, rasterise(calls, box).image), "");
    calls[2].a = 40;
    // Both ends move one unit in y, which is within the allowed pixel, so this must still match.
    calls[1].b = 1;
    calls[2].b = 1;
    EXPECT_EQ(compare_within_one_pixel(red, rasterise(calls, box).image), "");
}

} // namespace
