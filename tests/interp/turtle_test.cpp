/*
 * Runs small turtle programs and checks everything a run reports: end position, heading, pen,
 * colour, counters, measured bounds, logged errors and the calls made on a surface. Programs are
 * parsed from text or built as trees, and the tree form also allows null children and unknown
 * codes. A run copies its state from a TurtleStart, walks the tree, counts a step for each
 * terminal it reaches, and stops at the first one past the step limit. Measure mode fills in the
 * bounds and reports only pens to the surface; Draw mode also reports moves and lines. The tests
 * go from single terminals to limits, repeatability and extreme sizes.
 */
#include "interp/recording_surface.h"
#include "interp/turtle.h"
#include "programs/ops.h"
#include "programs/reader.h"
#include "tests/perf/turtle_compare.h"
#include "tests/support/log_capture.h"
#include "tests/support/tree_builder.h"

#include <bit>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Call = SurfaceCall;
// The four values are the width and then red, green and blue; move and line use the first two as x
// and y and leave the rest zero.
Call pen(int width, int r, int g, int b) {
    return {Call::SelectPen, width, r, g, b};
}
Call move(int x, int y) {
    return {Call::MoveTo, x, y, 0, 0};
}
Call line(int x, int y) {
    return {Call::LineTo, x, y, 0, 0};
}

// A failed parse is reported with its text but does not end the test, so the caller then goes on
// with a null tree.
Tree read(const std::string& text) {
    Tree root = parse_expr(text.c_str());
    EXPECT_TRUE(root) << text;
    return root;
}

// Callers give the piece a leading space, so "( BLOCK" + times(" ( RIGHT_45 )", 8) + " )" is a
// well-formed program; n = 0 gives an empty string.
std::string times(const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += piece;
    }
    return text;
}

} // namespace

TEST(Turtle, RunsFromItsStart) {
    const TurtleStart windows;
    EXPECT_EQ(windows.max_steps, 10240);
    EXPECT_EQ(windows.heading, 0);
    EXPECT_EQ(windows.pen_up, 0);
    EXPECT_EQ(windows.pen_width, 0);
    EXPECT_EQ(windows.red + windows.green + windows.blue, 0);
    EXPECT_EQ(windows.origin_x + windows.origin_y, 0);
    EXPECT_EQ(windows.x_scale, 1);
    EXPECT_EQ(windows.y_scale, 1);

    // Each field gets a value other than its default, so one that was ignored would show up in the
    // result.
    TurtleStart start;
    start.heading = 90;
    start.pen_up = 1;
    start.pen_width = 3;
    start.red = 10;
    start.green = 20;
    start.blue = 30;
    start.origin_x = start.origin_y = 5;
    start.x_scale = start.y_scale = 7;
    start.max_steps = 77;
    // An empty BLOCK changes nothing and takes no step, so the result must be the start itself.
    Tree program = tree(BLOCK);
    RecordingSurface surface;
    const TurtleResult result = run_turtle(&surface, start, program, RunMode::Draw);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.heading, 90);
    EXPECT_EQ(result.pen_up, 1);
    EXPECT_EQ(result.red, 10);
    EXPECT_EQ(result.green, 20);
    EXPECT_EQ(result.blue, 30);
    // The turtle stands at its origin, 5 + 5; the scale of 7 applies to distances moved, not to
    // the origin.
    EXPECT_EQ(result.x + result.y, 10);
    const TurtleCounters& counted = result.counters;
    EXPECT_EQ(counted.steps + counted.turns + counted.loops + counted.repetitions +
                  counted.color_changes,
              0);
    EXPECT_EQ(counted.fwd_distance, 0);
    // The pen is selected once at the start of a run, even with the pen up and nothing to draw.
    EXPECT_EQ(surface.calls, std::vector<Call>{pen(3, 10, 20, 30)});
}

// Bounds enclose the rounded start and end point of each move, plus a margin of 2 on each side.
// FWD_10 visits x = 0 and 10, so left is -2 and right 12, while top and bottom are -2 and 2
// although y never changes. Right turns lead towards +y, so RIGHT_90 then FWD_10 ends at (0, 10).
TEST(Turtle, MeasuredBounds) {
    struct Case {
        const char* program;
        Rect bounds;
        int x, y; // end position, rounded
    } cases[] = {
        {"( FWD_10 )", {-2, -2, 12, 2}, 10, 0},
        {"( BLOCK ( RIGHT_90 ) ( FWD_10 ) )", {-2, -2, 2, 12}, 0, 10},
        {"( BLOCK ( LEFT_90 ) ( FWD_100 ) ( LEFT_90 ) ( FWD_50 ) )", {-52, -102, 2, 2}, -50, -100},
        {"( BLOCK ( RIGHT_45 ) ( RED_1 ) ( PEN_UP ) )", {-2, -2, 2, 2}, 0, 0},
        {"( BLOCK ( RIGHT_45 ) ( FWD_1 ) )", {-2, -2, 3, 3}, 1, 1}, // 0.707 rounds up
        {"( BLOCK ( LEFT_45 ) ( FWD_1 ) )", {-2, -3, 3, 2}, 1, -1}, // -0.707 rounds down
        {"( BLOCK ( RIGHT_45 ) ( FWD_2 ) )", {-2, -2, 3, 3}, 1, 1}, // 1.414 rounds down
        {"( BLOCK ( PEN_UP ) ( FWD_5 ) ( RIGHT_90 ) ( RIGHT_90 ) ( FWD_10 ) )",
         {-7, -2, 7, 2},
         -5,
         0}, // pen state does not matter
        {"( REPEAT_3 ( FWD_3 ) )", {-2, -2, 11, 2}, 9, 0},
    };
    for (const Case& c : cases) {
        Tree program = read(c.program);
        RecordingSurface surface;
        const TurtleResult result = run_turtle(&surface, TurtleStart{}, program, RunMode::Measure);
        EXPECT_EQ(result.bounds, c.bounds) << c.program;
        // Adding 0.5 before floor rounds to the nearest integer for negatives too: -0.707 becomes
        // floor(-0.207) = -1, where a cast to int would give 0.
        EXPECT_EQ(std::floor(result.x + 0.5), c.x) << c.program;
        EXPECT_EQ(std::floor(result.y + 0.5), c.y) << c.program;
        for (const Call& call : surface.calls) {
            EXPECT_EQ(call.kind, Call::SelectPen) << c.program; // nothing is drawn
        }
    }
}

TEST(Turtle, Counters) {
    // The rows below fill these fields by position, so a new field has to go in at the same place
    // in each row.
    struct Expect {
        // 1 when the program ran to its end, 0 when the step limit stopped it.
        int result;
        // Includes the terminal that was refused at the limit, so a stopped run shows one more
        // than the limit: 151 for 150, and 1 for a limit of zero or below.
        std::int64_t steps;
        // A full circle stays at 360 or -360; only a turn beyond it wraps. Eight RIGHT_45 end at
        // 360, and a ninth gives 45.
        double heading;
        // A loop is counted when the heading wraps, not when it reaches the full circle: eight
        // RIGHT_45 count none, nine count one positive loop, and nine LEFT_45 one negative loop.
        int turns, right_turns, left_turns, loops, pos_loops, neg_loops;
        // Repetitions are added in full when a repeat is entered, even if the limit cuts it short.
        // REPEAT_2 around REPEAT_3 enters 1 + 2 = 3 blocks and adds 2 + 3 + 3 = 8 repetitions.
        int color_changes, repeat_blocks, repetitions;
        // The sum of the forward distances carried out. With a limit of 150, PEN_UP and FWD_100
        // complete 75 passes, which makes 7500; the refused step adds nothing.
        double fwd_distance;
    };
    struct Case {
        const char* name;
        std::string program;
        std::int64_t max_steps;
        Expect expect;
    } cases[] = {
        {"eight rights",
         "( BLOCK" + times(" ( RIGHT_45 )", 8) + " )",
         10240,
         {1, 8, 360, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"nine rights",
         "( BLOCK" + times(" ( RIGHT_45 )", 9) + " )",
         10240,
         {1, 9, 45, 9, 9, 0, 1, 1, 0, 0, 0, 0, 0}},
        {"eight lefts",
         "( BLOCK" + times(" ( LEFT_45 )", 8) + " )",
         10240,
         {1, 8, -360, 8, 0, 8, 0, 0, 0, 0, 0, 0, 0}},
        {"nine lefts",
         "( BLOCK" + times(" ( LEFT_45 )", 9) + " )",
         10240,
         {1, 9, -45, 9, 0, 9, 1, 0, 1, 0, 0, 0, 0}},
        {"turns of every size",
         "( BLOCK ( RIGHT_1 ) ( RIGHT_2 ) ( RIGHT_3 ) ( RIGHT_5 ) ( RIGHT_10 ) ( RIGHT_15 ) "
         "( RIGHT_90 ) ( LEFT_1 ) ( LEFT_2 ) ( LEFT_3 ) ( LEFT_5 ) ( LEFT_10 ) ( LEFT_15 ) )",
         10240,
         {1, 13, 90, 13, 7, 6, 0, 0, 0, 0, 0, 0, 0}},
        {"distances",
         "( BLOCK ( FWD_1 ) ( FWD_2 ) ( FWD_3 ) ( FWD_5 ) ( FWD_10 ) ( FWD_50 ) "
         "( FWD_100 ) ( LEFT_90 ) )",
         10240,
         {1, 8, -90, 1, 0, 1, 0, 0, 0, 0, 0, 0, 171}},
        {"step limit inside a repeat",
         "( REPEAT_100 ( PEN_UP ) ( FWD_100 ) )",
         150,
         {0, 151, 0, 0, 0, 0, 0, 0, 0, 0, 1, 100, 7500}},
        {"limit met exactly",
         "( REPEAT_100 ( PEN_UP ) ( FWD_100 ) )",
         200,
         {1, 200, 0, 0, 0, 0, 0, 0, 0, 0, 1, 100, 10000}},
        {"zero limit", "( FWD_10 )", 0, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative limit", "( BLOCK ( RIGHT_90 ) )", -5, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty repeat counts", "( REPEAT_100 )", 10240, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 100, 0}},
        {"nested repeats count each entry",
         "( REPEAT_2 ( REPEAT_3 ( FWD_1 ) ) )",
         10240,
         {1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 3, 8, 6}},
        {"repeat counts",
         "( BLOCK ( REPEAT_5 ( PEN_UP ) ) ( REPEAT_10 ) ( REPEAT_50 ) )",
         10240,
         {1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 3, 65, 0}},
        {"block and ifs do not count",
         "( BLOCK ( IF_PEN_UP ( FWD_1 ) ( FWD_2 ) ) )",
         10240,
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"if pen down, pen down",
         "( IF_PEN_DOWN ( FWD_10 ) ( FWD_1 ) ( FWD_50 ) )",
         10240,
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}},
        {"if pen down, pen up",
         "( BLOCK ( PEN_UP ) ( IF_PEN_DOWN ( FWD_10 ) ( FWD_1 ) ) )",
         10240,
         {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"if pen up, pen up",
         "( BLOCK ( PEN_UP ) ( IF_PEN_UP ( FWD_10 ) ( FWD_1 ) ) )",
         10240,
         {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10}},
        {"limit reached inside an if",
         "( REPEAT_3 ( IF_PEN_DOWN ( FWD_5 ) ( FWD_1 ) ) )",
         2,
         {0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 10}},
        {"colours",
         "( BLOCK ( RED_64 ) ( GRN_3 ) ( BLU_8 ) )",
         10240,
         {1, 3, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Tree program = read(c.program);
        TurtleStart start;
        start.max_steps = c.max_steps;
        const Expect& e = c.expect;
        // No surface is given although the mode is Draw: the counters do not depend on one.
        const TurtleResult result = run_turtle(nullptr, start, program, RunMode::Draw);
        const TurtleCounters& counted = result.counters;
        EXPECT_EQ(result.finished, e.result == 1) << c.name;
        EXPECT_EQ(counted.steps, e.steps) << c.name;
        // Compared exactly, which is fine because these turns and distances are whole numbers that
        // a double holds without error.
        EXPECT_EQ(result.heading, e.heading) << c.name;
        EXPECT_EQ(counted.turns, e.turns) << c.name;
        EXPECT_EQ(counted.right_turns, e.right_turns) << c.name;
        EXPECT_EQ(counted.left_turns, e.left_turns) << c.name;
        EXPECT_EQ(counted.loops, e.loops) << c.name;
        EXPECT_EQ(counted.pos_loops, e.pos_loops) << c.name;
        EXPECT_EQ(counted.neg_loops, e.neg_loops) << c.name;
        EXPECT_EQ(counted.color_changes, e.color_changes) << c.name;
        EXPECT_EQ(counted.repeat_blocks, e.repeat_blocks) << c.name;
        EXPECT_EQ(counted.repetitions, e.repetitions) << c.name;
        EXPECT_EQ(counted.fwd_distance, e.fwd_distance) << c.name;
    }
}

// Each terminal alone, from the windows' turtle at the origin facing +x, pen
// down and black (PEN_DOWN starts with the pen up): where the turtle ends,
// where it faces, its pen and colour, and what was counted. Each is one step.
TEST(Turtle, EachTerminalAlone) {
    struct Row {
        const char* name;
        int op;
        // Set only in the PEN_DOWN row, where a pen that was already down would hide a terminal
        // that does nothing.
        int pen_up_before;
        double x, y, heading;
        int pen_up, red, green, blue;
        int turns, right_turns, left_turns, color_changes;
        double fwd_distance;
    } rows[] = {
        {"PEN_UP", PEN_UP, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"PEN_DOWN", PEN_DOWN, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"FWD_1", FWD_1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"FWD_2", FWD_2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
        {"FWD_3", FWD_3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
        {"FWD_5", FWD_5, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5},
        {"FWD_10", FWD_10, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10},
        {"FWD_50", FWD_50, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50},
        {"FWD_100", FWD_100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100},
        {"RIGHT_1", RIGHT_1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"RIGHT_2", RIGHT_2, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"RIGHT_3", RIGHT_3, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"RIGHT_5", RIGHT_5, 0, 0, 0, 5, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"RIGHT_10", RIGHT_10, 0, 0, 0, 10, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"RIGHT_15", RIGHT_15, 0, 0, 0, 15, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"RIGHT_45", RIGHT_45, 0, 0, 0, 45, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"RIGHT_90", RIGHT_90, 0, 0, 0, 90, 0, 0, 0, 0, 1, 1, 0, 0, 0},
        {"LEFT_1", LEFT_1, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {"LEFT_2", LEFT_2, 0, 0, 0, -2, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {"LEFT_3", LEFT_3, 0, 0, 0, -3, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {"LEFT_5", LEFT_5, 0, 0, 0, -5, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {"LEFT_10", LEFT_10, 0, 0, 0, -10, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {"LEFT_15", LEFT_15, 0, 0, 0, -15, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {"LEFT_45", LEFT_45, 0, 0, 0, -45, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {"LEFT_90", LEFT_90, 0, 0, 0, -90, 0, 0, 0, 0, 1, 0, 1, 0, 0},
        {"RED_1", RED_1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},
        {"RED_2", RED_2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0},
        {"RED_3", RED_3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0},
        {"RED_8", RED_8, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 1, 0},
        {"RED_16", RED_16, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 1, 0},
        {"RED_32", RED_32, 0, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 1, 0},
        {"RED_64", RED_64, 0, 0, 0, 0, 0, 64, 0, 0, 0, 0, 0, 1, 0},
        {"GRN_1", GRN_1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
        {"GRN_2", GRN_2, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0},
        {"GRN_3", GRN_3, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0},
        {"GRN_8", GRN_8, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1, 0},
        {"GRN_16", GRN_16, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 1, 0},
        {"GRN_32", GRN_32, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 0, 1, 0},
        {"GRN_64", GRN_64, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 0, 1, 0},
        {"BLU_1", BLU_1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},
        {"BLU_2", BLU_2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0},
        {"BLU_3", BLU_3, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0},
        {"BLU_8", BLU_8, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 1, 0},
        {"BLU_16", BLU_16, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 1, 0},
        {"BLU_32", BLU_32, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0},
        {"BLU_64", BLU_64, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 1, 0},
        {"code 0", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"code 99", 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        Tree program = tree(r.op);
        TurtleStart start;
        start.pen_up = r.pen_up_before;
        RecordingSurface surface;
        const TurtleResult result = run_turtle(&surface, start, program, RunMode::Draw);
        const TurtleCounters& counted = result.counters;
        EXPECT_TRUE(result.finished) << r.name;
        // An exact comparison works here because a forward row runs along heading 0, where the
        // cosine is 1 and the sine 0.
        EXPECT_EQ(result.x, r.x) << r.name;
        EXPECT_EQ(result.y, r.y) << r.name;
        EXPECT_EQ(result.heading, r.heading) << r.name;
        EXPECT_EQ(result.pen_up, r.pen_up) << r.name;
        EXPECT_EQ(result.red, r.red) << r.name;
        EXPECT_EQ(result.green, r.green) << r.name;
        EXPECT_EQ(result.blue, r.blue) << r.name;
        // The two unknown codes are held to this as well: they take a step like real terminals.
        EXPECT_EQ(counted.steps, 1) << r.name;
        EXPECT_EQ(counted.turns, r.turns) << r.name;
        EXPECT_EQ(counted.right_turns, r.right_turns) << r.name;
        EXPECT_EQ(counted.left_turns, r.left_turns) << r.name;
        // The largest single turn is 90 degrees, too small to pass a full circle.
        EXPECT_EQ(counted.loops + counted.pos_loops + counted.neg_loops, 0) << r.name;
        EXPECT_EQ(counted.color_changes, r.color_changes) << r.name;
        EXPECT_EQ(counted.repeat_blocks + counted.repetitions, 0) << r.name;
        EXPECT_EQ(counted.fwd_distance, r.fwd_distance) << r.name;
        // The run's pen, a new pen for a new colour, a line for a move.
        std::vector<Call> calls{pen(0, 0, 0, 0)};
        if (r.color_changes != 0) {
            calls.push_back(pen(0, r.red, r.green, r.blue));
        }
        if (r.fwd_distance != 0) {
            calls.push_back(move(0, 0));
            // The forward rows start at the origin with the pen down and heading 0, so y stays 0.
            calls.push_back(line(static_cast<int>(r.x), 0));
        }
        EXPECT_EQ(surface.calls, calls) << r.name;
    }
}

TEST(Turtle, UnknownTerminalCodeTakesAStepAndNothingElse) {
    // The unknown codes use up both allowed steps, so FWD_1 becomes the refused third one. Had
    // either been skipped without a step, FWD_1 would have run and added a distance of 1.
    Tree program = tree(BLOCK, {tree(0), tree(99), tree(FWD_1)});
    TurtleStart start;
    start.max_steps = 2;
    const TurtleResult result = run_turtle(nullptr, start, program, RunMode::Draw);
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.counters.steps, 3);
    EXPECT_EQ(result.counters.fwd_distance, 0);
}

TEST(Turtle, DrawCalls) {
    struct Case {
        const char* name;
        const char* program;
        // Changes a default start before the run; an empty lambda leaves it as it is.
        std::function<void(TurtleStart&)> setup;
        // A drawn line is a move to its start followed by a line to its end, even where the last
        // line ended at that point. A move with the pen up records nothing; the next line simply
        // starts from the new place.
        std::vector<Call> calls;
    } cases[] = {
        {"a line", "( FWD_10 )", [](TurtleStart&) {}, {pen(0, 0, 0, 0), move(0, 0), line(10, 0)}},
        {"y scale flips",
         "( BLOCK ( RIGHT_90 ) ( FWD_10 ) )",
         [](TurtleStart& s) { s.y_scale = -1; },
         {pen(0, 0, 0, 0), move(0, 0), line(0, -10)}},
        {"origin and scales",
         "( BLOCK ( FWD_2 ) ( LEFT_90 ) ( FWD_1 ) )",
         [](TurtleStart& s) {
             // Positions keep their fractions and are rounded only when they are recorded. 50.6 is
             // shown as 51, and one unit at scale -2.5 after a left turn gives 50.6 + 2.5 = 53.1,
             // shown as 53; starting from the rounded 51 would have given 54.
             s.origin_x = 100.4;
             s.origin_y = 50.6;
             s.x_scale = 3;
             s.y_scale = -2.5;
         },
         {pen(0, 0, 0, 0), move(100, 51), line(106, 51), move(106, 51), line(106, 53)}},
        {"pen up moves without drawing",
         "( BLOCK ( FWD_10 ) ( PEN_UP ) ( FWD_10 ) ( PEN_DOWN ) ( RIGHT_90 ) ( FWD_10 ) )",
         [](TurtleStart& s) { s.y_scale = -1; },
         {pen(0, 0, 0, 0), move(0, 0), line(10, 0), move(20, 0), line(20, -10)}},
        {"colour wraps",
         "( BLOCK ( RED_64 ) ( RED_64 ) ( RED_64 ) ( RED_64 ) )",
         [](TurtleStart&) {},
         {pen(0, 0, 0, 0), pen(0, 64, 0, 0), pen(0, 128, 0, 0), pen(0, 192, 0, 0),
          pen(0, 0, 0, 0)}},
        {"each channel",
         "( BLOCK ( GRN_32 ) ( BLU_16 ) ( RED_2 ) ( FWD_1 ) )",
         [](TurtleStart& s) {
             s.pen_width = 3;
             // Chosen so that BLU_16 passes the end of the channel: 250 + 16 = 266 wraps to 10,
             // and red and green are untouched.
             s.blue = 250;
         },
         {pen(3, 0, 0, 250), pen(3, 0, 32, 250), pen(3, 0, 32, 10), pen(3, 2, 32, 10), move(0, 0),
          line(1, 0)}},
        {"starts with the pen up",
         "( BLOCK ( FWD_5 ) ( PEN_DOWN ) ( FWD_5 ) )",
         [](TurtleStart& s) { s.pen_up = 1; },
         {pen(0, 0, 0, 0), move(5, 0), line(10, 0)}},
        {"stops at the limit",
         "( REPEAT_10 ( FWD_1 ) )",
         [](TurtleStart& s) { s.max_steps = 2; },
         {pen(0, 0, 0, 0), move(0, 0), line(1, 0), move(1, 0), line(2, 0)}},
    };
    for (const Case& c : cases) {
        Tree program = read(c.program);
        TurtleStart start;
        c.setup(start);
        RecordingSurface surface;
        run_turtle(&surface, start, program, RunMode::Draw);
        EXPECT_EQ(surface.calls, c.calls) << c.name;
    }
}

TEST(Turtle, MissingChildrenAreLoggedAndSkipped) {
    // An if with a single child is skipped whole, though that child is the one an open choice
    // would take. A null chosen child is skipped too, with no fall back to the other branch. In a
    // repeat, the hole is logged on each pass and its neighbours still run: 2 x (1 + 3) = 8.
    struct Case {
        const char* name;
        Tree program;
        std::string log;
        double fwd_distance;
    } cases[] = {
        {"one child", tree(IF_PEN_DOWN, {tree(FWD_10)}), "ERROR INTERPLOGO: NUM CHILDREN is 1!\n",
         0},
        {"null chosen child", tree(IF_PEN_DOWN, {Tree(), tree(FWD_2)}),
         "ERROR INTERPLOGO: CHILD[0] is NULL!\n", 0},
        {"null in a block", tree(REPEAT_2, {tree(FWD_1), Tree(), tree(FWD_3)}),
         "ERROR INTERPLOGO: CHILD[1] is NULL!\nERROR INTERPLOGO: CHILD[1] is NULL!\n", 8},
    };
    for (const Case& c : cases) {
        // Made anew for each case and before the run, so that the text holds this case's lines
        // alone.
        LogCapture log;
        RecordingSurface surface;
        const TurtleResult result = run_turtle(&surface, TurtleStart{}, c.program, RunMode::Draw);
        // A hole is not a reason to stop: the run still counts as finished.
        EXPECT_TRUE(result.finished) << c.name;
        EXPECT_EQ(log.text(), c.log) << c.name;
        EXPECT_EQ(result.counters.fwd_distance, c.fwd_distance) << c.name;
        if (c.fwd_distance == 0) {
            EXPECT_EQ(surface.calls, std::vector<Call>{pen(0, 0, 0, 0)}) << c.name;
        }
    }
}

// Where the steps taken so far reach the limit, whatever comes before the
// next terminal still runs (repeat counts, logged holes), and only that
// terminal stops the run; a branch not taken or a loop's passes change how
// many steps a run is sure to have taken on the way.
TEST(Turtle, TheLimitStopsAtTheNextTerminal) {
    // With the pen down each pass takes the second branch, so the three passes are 3 steps and a
    // distance of 6. A FWD_1 after the loop is step 4: refused at a limit of 3, run at a limit of
    // 4 for a distance of 7.
    const Tree if_in_loop = tree(REPEAT_3, {tree(IF_PEN_UP, {tree(FWD_1), tree(FWD_2)})});
    struct Case {
        const char* name;
        Tree program;
        std::int64_t max_steps;
        // True even when the steps have reached the limit, as long as no terminal follows: FWD_1
        // and then an empty REPEAT_5 finish under a limit of 1, with 5 repetitions counted.
        bool finished;
        // In the "long branch not taken" case the steps are PEN_UP, FWD_5 and FWD_10, exactly the
        // limit of 3. Counting the longer branch in advance would make it 4 and stop the run too
        // early.
        std::int64_t steps;
        double fwd_distance;
        int repetitions;
        std::string log;
    } cases[] = {
        {"hole after the limit", tree(BLOCK, {tree(FWD_1), Tree(), tree(FWD_2)}), 1, false, 2, 1, 0,
         "ERROR INTERPLOGO: CHILD[1] is NULL!\n"},
        {"repeat after the limit", tree(BLOCK, {tree(FWD_1), tree(REPEAT_5)}), 1, true, 1, 1, 5,
         ""},
        {"long branch not taken",
         tree(BLOCK, {tree(PEN_UP),
                      tree(IF_PEN_DOWN, {tree(BLOCK, {tree(FWD_1), tree(FWD_1)}), tree(FWD_5)}),
                      tree(FWD_10)}),
         3, true, 3, 15, 0, ""},
        {"long branch taken",
         tree(BLOCK, {tree(IF_PEN_DOWN, {tree(BLOCK, {tree(FWD_1), tree(FWD_1)}), tree(FWD_5)}),
                      Tree(), tree(FWD_10)}),
         2, false, 3, 2, 0, "ERROR INTERPLOGO: CHILD[1] is NULL!\n"},
        {"short branch taken",
         tree(BLOCK, {tree(IF_PEN_UP, {tree(BLOCK, {tree(FWD_1), tree(FWD_1)}), tree(FWD_5)}),
                      Tree(), tree(FWD_10)}),
         2, true, 2, 15, 0, "ERROR INTERPLOGO: CHILD[1] is NULL!\n"},
        {"loop passes reach the limit", tree(BLOCK, {if_in_loop, Tree(), tree(FWD_1)}), 3, false, 4,
         6, 3, "ERROR INTERPLOGO: CHILD[1] is NULL!\n"},
        {"loop passes stay below the limit", tree(BLOCK, {if_in_loop, Tree(), tree(FWD_1)}), 4,
         true, 4, 7, 3, "ERROR INTERPLOGO: CHILD[1] is NULL!\n"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TurtleStart start;
        start.max_steps = c.max_steps;
        const TurtleResult result = run_turtle(nullptr, start, c.program, RunMode::Measure);
        EXPECT_EQ(result.finished, c.finished) << c.name;
        EXPECT_EQ(result.counters.steps, c.steps) << c.name;
        EXPECT_EQ(result.counters.fwd_distance, c.fwd_distance) << c.name;
        EXPECT_EQ(result.counters.repetitions, c.repetitions) << c.name;
        // Where the log is not empty, its hole comes before the last terminal, so the line must
        // appear whether that terminal runs or is refused.
        EXPECT_EQ(log.text(), c.log) << c.name;
    }
}

// A run changes nothing but its surface: the start it is given stays as it
// was, and a run stopped by its limit leaves nothing behind for the next one,
// so the same start gives the same result whatever ran in between.
TEST(Turtle, RunsFromOneStartAreAlike) {
    const Tree program = read("( REPEAT_5 ( BLOCK ( RIGHT_90 ) ( FWD_10 ) ( RED_64 ) ) )");
    TurtleStart start;
    start.heading = 45;
    start.red = 3;
    start.max_steps = 7;
    const TurtleStart kept = start;
    // Compares field by field, so a field added to TurtleStart goes unchecked until it is named
    // here too.
    const auto same_start = [](const TurtleStart& a, const TurtleStart& b) {
        return a.origin_x == b.origin_x && a.origin_y == b.origin_y && a.x_scale == b.x_scale &&
               a.y_scale == b.y_scale && a.heading == b.heading && a.pen_up == b.pen_up &&
               a.pen_width == b.pen_width && a.red == b.red && a.green == b.green &&
               a.blue == b.blue && a.max_steps == b.max_steps;
    };
    for (const RunMode mode : {RunMode::Measure, RunMode::Draw}) {
        RecordingSurface first_calls;
        const TurtleResult first = run_turtle(&first_calls, start, program, mode);
        EXPECT_TRUE(same_start(start, kept));
        EXPECT_FALSE(first.finished);
        // A pass has three terminals, so the limit of 7 allows two passes and one more RIGHT_90;
        // FWD_10 is the refused eighth step.
        EXPECT_EQ(first.counters.steps, 8);
        // Three right turns from 45 give 45 + 270.
        EXPECT_EQ(first.heading, 315);
        // Two passes added 64 each to the starting 3.
        EXPECT_EQ(first.red, 131);
        // A run to the end between the two, from another start.
        const TurtleResult whole = run_turtle(nullptr, TurtleStart{}, program, mode);
        EXPECT_TRUE(whole.finished);
        EXPECT_EQ(whole.counters.steps, 15);
        RecordingSurface second_calls;
        const TurtleResult second = run_turtle(&second_calls, start, program, mode);
        EXPECT_TRUE(same_run(first, second));
        EXPECT_EQ(first.bounds, second.bounds);
        // The calls are compared as well as the results, so the drawing itself has to repeat.
        EXPECT_EQ(first_calls.calls, second_calls.calls);
        EXPECT_TRUE(same_start(start, kept));
    }
}

TEST(Turtle, FarAwayPointsSaturate) {
    // A long run with a large scale goes far past the 32-bit range; the
    // rounded points stop at 1e9.
    Tree program = read("( REPEAT_100 ( REPEAT_100 ( FWD_100 ) ) )");
    TurtleStart start;
    start.max_steps = 20000;
    // 10,000 moves of 100 units at this scale end at 1e12, far beyond what an int can hold.
    start.x_scale = 1e6;
    const TurtleResult result = run_turtle(nullptr, start, program, RunMode::Measure);
    // The margin of 2 is added after the point is capped at 1e9, and the sum still fits in 32
    // bits.
    EXPECT_EQ(result.bounds.right, 1000000002);
    EXPECT_EQ(result.bounds.left, -2);
    // The cap applies to rounded points only; the position itself stays exact.
    EXPECT_EQ(result.x, 1e12);
}

TEST(Turtle, ProgramsAtTheNestingLimitRun) {
    // Blocks take no steps, so however deep the chain is, only the leaf counts, and its end at 5
    // plus the margin gives a right edge of 7.
    Tree program = nested_chain(kMaxNestingDepth - 1, BLOCK, FWD_5);
    TurtleResult result = run_turtle(nullptr, TurtleStart{}, program, RunMode::Measure);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.counters.steps, 1);
    EXPECT_EQ(result.bounds.right, 7);
    // Deep repeats cost many steps; the limit still stops them.
    program = nested_chain(kMaxNestingDepth - 1, REPEAT_2, FWD_1);
    result = run_turtle(nullptr, TurtleStart{}, program, RunMode::Draw);
    EXPECT_FALSE(result.finished);
    // Each further REPEAT_2 doubles the leaf runs, so the chain would run far past the limit; the
    // extra one is the refused leaf.
    EXPECT_EQ(result.counters.steps, kDefaultMaxSteps + 1);
    // The first descent enters every REPEAT_2; after that the chain counts in
    // binary, and reaching leaf run m + 1 re-enters v2(m) of them, whose sum
    // for m = 1..n is n - popcount(n).
    const auto n = static_cast<std::uint64_t>(kDefaultMaxSteps);
    EXPECT_EQ(result.counters.repeat_blocks,
              kMaxNestingDepth - 1 + static_cast<int>(n) - std::popcount(n));
}

TEST(Turtle, InsetRect) {
    Rect r{0, 0, 10, 20};
    // The amounts move opposite edges towards each other, so a negative one widens: x goes from
    // 0..10 to -2..12, while y shrinks from 0..20 to 3..17.
    inset_rect(&r, -2, 3);
    EXPECT_EQ(r, (Rect{-2, 3, 12, 17}));
}
