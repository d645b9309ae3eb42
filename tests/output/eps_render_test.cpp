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

struct Picture {
    std::string name;
    Tree program;
    std::int64_t limit;
};

Tree block(std::initializer_list<Tree> children) {
    return tree(BLOCK, children);
}

// Red 255 from 0, one addition at a time.
Tree full_red() {
    return block({tree(RED_64), tree(RED_64), tree(RED_64), tree(RED_32), tree(RED_16), tree(RED_8),
                  tree(RED_3), tree(RED_2), tree(RED_1), tree(RED_1)});
}

std::vector<Picture> table() {
    std::vector<Picture> pictures;
    const auto add = [&](const char* name, Tree program, std::int64_t limit = 10240) {
        pictures.push_back({name, std::move(program), limit});
    };
    add("pen-up move back along a line",
        block({tree(FWD_100), tree(RIGHT_90), tree(RIGHT_90), tree(PEN_UP), tree(FWD_50),
               tree(RIGHT_90), tree(FWD_10), tree(PEN_DOWN), tree(FWD_10)}));
    add("colour set while the pen is up",
        block({tree(PEN_UP), tree(GRN_64), tree(GRN_64), tree(FWD_10), tree(PEN_DOWN), tree(FWD_50),
               tree(BLU_32), tree(LEFT_45), tree(FWD_50)}));
    add("full channel",
        block({full_red(), tree(FWD_100), tree(LEFT_90), tree(GRN_64), tree(FWD_50)}));
    add("colours wrap", block({tree(REPEAT_5, {tree(BLU_64), tree(FWD_10), tree(RIGHT_15)})}));
    add("conditionals",
        block({tree(IF_PEN_UP, {tree(FWD_50), block({tree(LEFT_90), tree(FWD_50)})}), tree(PEN_UP),
               tree(IF_PEN_DOWN,
                    {tree(FWD_50), block({tree(PEN_DOWN), tree(RIGHT_45), tree(FWD_50)})}),
               tree(IF_PEN_UP, {tree(FWD_100)}),
               tree(IF_PEN_DOWN, {tree(LEFT_90), tree(FWD_3), tree(FWD_100)}), tree(FWD_10)}));
    // Conditionals are no steps: the limit ends the run on the fourth move.
    add("conditionals take no steps",
        tree(REPEAT_10, {tree(IF_PEN_DOWN, {tree(FWD_10), tree(FWD_100)}), tree(LEFT_90),
                         tree(IF_PEN_UP, {tree(FWD_100), tree(RED_64)})}),
        10);
    add("limit inside nested repeats, moves after the loops",
        block({tree(REPEAT_10, {tree(REPEAT_10, {tree(FWD_5), tree(RIGHT_10)}), tree(FWD_10)}),
               tree(FWD_100), tree(LEFT_90), tree(FWD_100)}),
        150);
    add("limit on a loop's last step",
        block({tree(REPEAT_3, {tree(FWD_10), tree(LEFT_90)}), tree(FWD_50)}), 6);
    add("limit of 0", block({tree(FWD_50), tree(RIGHT_90), tree(FWD_50)}), 0);
    add("negative limit", tree(FWD_50), -5);
    return pictures;
}

// Grown as the population windows grow them, and random over all 55
// operations, with limits that often stop them part-way.
std::vector<Picture> grown(int wanted) {
    std::vector<Picture> pictures;
    RandomStream random;
    random.seed_random(0.318);
    std::mt19937 rng(2024);
    const std::int64_t limits[] = {10240, 3000, 700, 120, 37};
    for (int i = 0; static_cast<int>(pictures.size()) < wanted && i < 20 * wanted; ++i) {
        Tree tree = i % 2 ? grow_tree(random, 6, 4, 0.75, 0.3) : random_tree(rng);
        const std::int64_t limit = limits[i % 5];
        TurtleStart start;
        start.max_steps = limit;
        const Rect box = run_turtle(nullptr, start, tree, RunMode::Measure).bounds;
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
    start.max_steps = picture.limit;
    *box = run_turtle(nullptr, start, picture.program, RunMode::Measure).bounds;
    RecordingSurface surface;
    run_turtle(&surface, start, picture.program, RunMode::Draw);
    return rasterise(surface.calls, *box);
}

// Renders every picture's EPS with one Ghostscript run and compares each page.
void check_rendering(const std::vector<Picture>& pictures) {
    const std::string gs = find_on_path("gs");
    ASSERT_FALSE(gs.empty()) << "Ghostscript (gs) is not on PATH";
    ScratchDir dir;
    std::vector<Reference> expected;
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
        write_eps(file, pictures[i].program, box, pictures[i].limit);
        ASSERT_EQ(std::fclose(file), 0);
        command += " " + path;
    }
    command += " 2>" + dir.file("gs.log");
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir.file("gs.log"));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        char page[32];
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
    calls[0].b = 254;
    EXPECT_NE(compare_within_one_pixel(red, rasterise(calls, box).image), "");
    calls[0].b = 255;
    calls[2].a = 20;
    EXPECT_NE(compare_within_one_pixel(red, rasterise(calls, box).image), "");
    calls[2].a = 40;
    calls[1].b = 1;
    calls[2].b = 1;
    EXPECT_EQ(compare_within_one_pixel(red, rasterise(calls, box).image), "");
}

} // namespace
