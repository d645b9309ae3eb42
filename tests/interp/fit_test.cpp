/*
 * Stretches turtle pictures over a target rectangle with y pointing up, and checks the result
 * pixel by pixel. A drawing takes two runs of one program: a measure run finds the bounds, these
 * are turned into a scale and an origin, and a draw run starts from them. The tests check that
 * arithmetic on its own first, then the surface calls that both runs record, then the form where a
 * callback picks the start and the surface. Expected pixels are worked out from bounds that reach
 * 2 units past the outermost points, rounded to the nearest integer.
 */
#include "interp/fit.h"
#include "interp/fitted_drawing.h"
#include "interp/move_log.h"
#include "interp/recording_surface.h"
#include "programs/ops.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// Positions fill the first two value slots and the colour slots stay zero, so a whole record can
// be compared at once.
SurfaceCall move(int x, int y) {
    return {SurfaceCall::MoveTo, x, y, 0, 0};
}
SurfaceCall line(int x, int y) {
    return {SurfaceCall::LineTo, x, y, 0, 0};
}
// Width 0 and colour 0, 0, 0 are the pen of a default TurtleStart.
SurfaceCall black_pen() {
    return {SurfaceCall::SelectPen, 0, 0, 0, 0};
}
} // namespace

TEST(Fit, BoundsStretchOverTheTarget) {
    // The bounds are 14 units wide and 4 high, so 88 pixels give 88 / 14 across and 88 / 4 = 22
    // down; the last two arguments shift the target.
    TurtleFit fit = fit_bounds(Rect{-2, -2, 12, 2}, 88, 88, 5, 40);
    EXPECT_FLOAT_EQ(fit.x_scale, 88.0f / 14);
    EXPECT_FLOAT_EQ(fit.y_scale, 22);
    EXPECT_FLOAT_EQ(fit.origin_x, 2 * (88.0f / 14) + 5);
    // With y flipped, y = 2 lands on 84 - 44 = 40, the target's top edge, and y = -2 on 128, its
    // bottom edge.
    EXPECT_FLOAT_EQ(fit.origin_y, 44 + 40);

    TurtleStart start;
    start.heading = 90;
    start.max_steps = 12;
    const TurtleStart fitted = fitted_start(start, fit);
    EXPECT_EQ(fitted.max_steps, 12); // the rest of the start stays
    EXPECT_EQ(fitted.heading, 90);
    EXPECT_EQ(fitted.x_scale, static_cast<double>(fit.x_scale));
    // The fit keeps a positive scale; the sign that turns y upwards is added only when the start
    // is made.
    EXPECT_EQ(fitted.y_scale, -22.0);
    EXPECT_EQ(fitted.origin_x, static_cast<double>(fit.origin_x));
    EXPECT_EQ(fitted.origin_y, 84.0);
}

TEST(Fit, DrawFittedFillsTheCellWithYUp) {
    struct Case {
        const char* name;
        ExprTree program;
        float dy;
        std::vector<SurfaceCall> calls;
    } cases[] = {
        // Bounds (-2, -2, 12, 2): x from 2/14 to 12/14 of the width, y at mid height.
        {"along x", tree(FWD_10), 0, {black_pen(), black_pen(), move(13, 44), line(75, 44)}},
        // Bounds (-2, -2, 2, 12): the turtle's +y goes up the cell.
        {"along y",
         tree(BLOCK, {node(RIGHT_90), node(FWD_10)}),
         0,
         {black_pen(), black_pen(), move(44, 75), line(44, 13)}},
        {"shifted down",
         tree(BLOCK, {node(RIGHT_90), node(FWD_10)}),
         40,
         {black_pen(), black_pen(), move(44, 115), line(44, 53)}},
    };
    for (Case& c : cases) {
        RecordingSurface surface;
        // Both runs report to this one surface, which is why each expected list opens with two
        // pens.
        const TurtleResult drawn =
            draw_fitted(&surface, TurtleStart{}, c.program.get(), 88, 88, 0, c.dy);
        EXPECT_TRUE(drawn.finished) << c.name;
        EXPECT_EQ(surface.calls, c.calls) << c.name;
        // Holds because these programs have no repeats or ifs, so each terminal runs once: "along
        // y" has 3 nodes, 1 of them a BLOCK, and takes 2 steps.
        EXPECT_EQ(drawn.counters.steps,
                  count_nodes(c.program.get()) - count_function_nodes(c.program.get()))
            << c.name; // the draw run's counters, not both runs'
    }
}

TEST(Fit, LimitedRunIsFittedByItsOwnExtent) {
    ExprTree program = tree(BLOCK, {node(FWD_10), node(FWD_100)});
    TurtleStart start;
    // The measure run stops at this limit too, so the bounds end at 12 and not 112, and the short
    // line fills the cell just as a lone FWD_10 does.
    start.max_steps = 1;
    RecordingSurface surface;
    EXPECT_FALSE(draw_fitted(&surface, start, program.get(), 88, 88).finished);
    EXPECT_EQ(surface.calls,
              (std::vector<SurfaceCall>{black_pen(), black_pen(), move(13, 44), line(75, 44)}));
}

TEST(FittedDrawing, StretchesTheMeasuredPictureOverItsTarget) {
    const auto pen = [](int width, int red) {
        return SurfaceCall{SurfaceCall::SelectPen, width, red, 0, 0};
    };
    TurtleStart facing_up;
    facing_up.heading = 90;
    // The width is expected back as 2: scaling moves points but does not thicken the pen.
    facing_up.pen_width = 2;
    facing_up.red = 64;
    struct Case {
        const char* name;
        ExprTree program;
        TurtleStart start;
        float width, height, dx, dy;
        std::vector<SurfaceCall> calls; // the measure run's pens, then the draw run's calls
    } cases[] = {
        // Bounds (-2, -2, 12, 12): ten pixels a unit both ways.
        {"a square over a square",
         tree(BLOCK, {node(FWD_10), node(RIGHT_90), node(FWD_10), node(RIGHT_90), node(FWD_10),
                      node(RIGHT_90), node(FWD_10)}),
         TurtleStart{},
         140,
         140,
         0,
         0,
         {black_pen(), black_pen(), move(20, 120), line(120, 120), move(120, 120), line(120, 20),
          move(120, 20), line(20, 20), move(20, 20), line(20, 120)}},
        // Bounds (-2, -2, 12, 2): 20 across a unit, 22 down.
        {"a wide target",
         tree(FWD_10),
         TurtleStart{},
         280,
         88,
         0,
         0,
         {black_pen(), black_pen(), move(40, 44), line(240, 44)}},
        {"shifted",
         tree(FWD_10),
         TurtleStart{},
         88,
         88,
         5,
         40,
         {black_pen(), black_pen(), move(18, 84), line(80, 84)}},
        // Bounds (-2, -2, 2, 12), with the start's pen and colour throughout.
        {"from the start's heading and pen",
         tree(FWD_10),
         facing_up,
         88,
         88,
         0,
         0,
         {pen(2, 64), pen(2, 64), move(44, 75), line(44, 13)}},
        {"nothing drawn",
         tree(RED_1),
         TurtleStart{},
         88,
         88,
         0,
         0,
         {black_pen(), pen(0, 1), black_pen(), pen(0, 1)}},
    };
    for (const Case& c : cases) {
        RecordingSurface surface;
        const TurtleResult drawn =
            draw_fitted(&surface, c.start, c.program.get(), c.width, c.height, c.dx, c.dy);
        EXPECT_TRUE(drawn.finished) << c.name;
        EXPECT_EQ(surface.calls, c.calls) << c.name;
    }
}

// The measure run's bounds decide where and on what the draw run draws; with
// a log, a replay of the measure run's moves draws the same.
TEST(FittedDrawing, DrawsWhereThePlaceOfItsBoundsSays) {
    const ExprTree program = tree(BLOCK, {node(FWD_10), node(RED_64), node(RIGHT_90), node(FWD_5)});
    Rect measured{};
    RecordingSurface drawing;
    // Called between the two runs with the measured bounds; it captures by reference so the test
    // can see them afterwards.
    const PlacePicture place = [&](const Rect& bounds) {
        measured = bounds;
        TurtleStart placed;
        placed.origin_x = 100;
        placed.x_scale = 2;
        placed.pen_width = 5;
        return PicturePlace{placed, &drawing};
    };
    // x is 100 + 2 times the turtle's x, while y keeps the default scale of 1 and is not flipped.
    const std::vector<SurfaceCall> calls = {
        {SurfaceCall::SelectPen, 5, 0, 0, 0},  move(100, 0), line(120, 0),
        {SurfaceCall::SelectPen, 5, 64, 0, 0}, move(120, 0), line(120, 5)};

    RecordingSurface measure_pens;
    const TurtleResult drawn = draw_placed(TurtleStart{}, program.get(), place, &measure_pens);
    EXPECT_EQ((std::vector<int>{measured.left, measured.top, measured.right, measured.bottom}),
              (std::vector<int>{-2, -2, 12, 7}));
    EXPECT_EQ(measure_pens.calls,
              (std::vector<SurfaceCall>{black_pen(), {SurfaceCall::SelectPen, 0, 64, 0, 0}}));
    EXPECT_EQ(drawing.calls, calls);
    // The end position is in placed coordinates, 100 + 2 x 10, not in program units.
    EXPECT_NEAR(drawn.x, 120, 1e-9);
    EXPECT_NEAR(drawn.y, 5, 1e-9);
    EXPECT_EQ(drawn.counters.steps, 4);
    EXPECT_EQ(drawn.bounds.right, 0) << "a draw run measures nothing";

    // Cleared so that the checks below can pass only if the second call places and draws again.
    measured = Rect{};
    drawing.calls.clear();
    MoveLog log;
    const TurtleResult replayed = draw_placed(TurtleStart{}, program.get(), place, nullptr, &log);
    EXPECT_EQ(measured.right, 12);
    EXPECT_EQ(drawing.calls, calls);
    EXPECT_EQ(replayed.x, drawn.x);
    EXPECT_EQ(replayed.y, drawn.y);
    EXPECT_EQ(replayed.counters.steps, 4);
    EXPECT_EQ(replayed.bounds.right, 12) << "the measure run's result";
}
