#include "interp/fit.h"
#include "interp/recording_surface.h"
#include "programs/ops.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
SurfaceCall move(int x, int y) {
    return {SurfaceCall::MoveTo, x, y, 0, 0};
}
SurfaceCall line(int x, int y) {
    return {SurfaceCall::LineTo, x, y, 0, 0};
}
SurfaceCall black_pen() {
    return {SurfaceCall::SelectPen, 0, 0, 0, 0};
}
} // namespace

TEST(Fit, BoundsStretchOverTheTarget) {
    TurtleFit fit = fit_bounds(Rect{-2, -2, 12, 2}, 88, 88, 5, 40);
    EXPECT_FLOAT_EQ(fit.x_scale, 88.0f / 14);
    EXPECT_FLOAT_EQ(fit.y_scale, 22);
    EXPECT_FLOAT_EQ(fit.origin_x, 2 * (88.0f / 14) + 5);
    EXPECT_FLOAT_EQ(fit.origin_y, 44 + 40);

    TurtleState state = initial_turtle_state();
    state.steps = 12;
    apply_fit(&state, fit);
    EXPECT_EQ(state.steps, 0); // applying a fit starts a fresh run
    EXPECT_EQ(state.x_scale, static_cast<double>(fit.x_scale));
    EXPECT_EQ(state.y_scale, -22.0);
    EXPECT_EQ(state.origin_x, static_cast<double>(fit.origin_x));
    EXPECT_EQ(state.origin_y, 84.0);
}

TEST(Fit, DrawFittedFillsTheCellWithYUp) {
    struct Case {
        const char* name;
        Tree program;
        float dy;
        std::vector<SurfaceCall> calls;
    } cases[] = {
        // Bounds (-2, -2, 12, 2): x from 2/14 to 12/14 of the width, y at mid height.
        {"along x", tree(FWD_10), 0, {black_pen(), black_pen(), move(13, 44), line(75, 44)}},
        // Bounds (-2, -2, 2, 12): the turtle's +y goes up the cell.
        {"along y",
         tree(BLOCK, {tree(RIGHT_90), tree(FWD_10)}),
         0,
         {black_pen(), black_pen(), move(44, 75), line(44, 13)}},
        {"shifted down",
         tree(BLOCK, {tree(RIGHT_90), tree(FWD_10)}),
         40,
         {black_pen(), black_pen(), move(44, 115), line(44, 53)}},
    };
    for (Case& c : cases) {
        TurtleState state = initial_turtle_state();
        RecordingSurface surface;
        EXPECT_EQ(draw_fitted(&surface, &state, c.program, 88, 88, 0, c.dy), 1) << c.name;
        EXPECT_EQ(surface.calls, c.calls) << c.name;
        EXPECT_EQ(state.steps, count_nodes(c.program) - count_function_nodes(c.program))
            << c.name; // the draw run's counters, not both runs'
    }
}

TEST(Fit, LimitedRunIsFittedByItsOwnExtent) {
    Tree program = tree(BLOCK, {tree(FWD_10), tree(FWD_100)});
    TurtleState state = initial_turtle_state();
    state.max_steps = 1;
    RecordingSurface surface;
    EXPECT_EQ(draw_fitted(&surface, &state, program, 88, 88), 0);
    EXPECT_EQ(surface.calls,
              (std::vector<SurfaceCall>{black_pen(), black_pen(), move(13, 44), line(75, 44)}));
}
