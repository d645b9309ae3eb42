// A drawing cut into frames: frame i is exactly what a run with the step limit
// steps x (i + 1) / frames draws, fitted as the finished picture is, and the
// last frame is the whole draw run.

#include "interp/drawing_frames.h"
#include "interp/fit.h"
#include "programs/reader.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The calls of a run with that limit, fitted by the bounds of the whole run.
std::vector<SurfaceCall> limited_run(const ExprNode* program, std::int64_t whole_limit,
                                     std::int64_t limit, float width, float height) {
    TurtleStart start;
    start.max_steps = whole_limit;
    const Rect bounds = run_turtle(nullptr, start, program, RunMode::Measure).bounds;
    TurtleStart placed = fitted_start(start, fit_bounds(bounds, width, height));
    placed.max_steps = limit;
    RecordingSurface recorder;
    run_turtle(&recorder, placed, program, RunMode::Draw);
    return recorder.calls;
}

} // namespace

TEST(DrawingFrames, EachFrameIsTheStepLimitedRunFittedAsTheWhole) {
    struct Case {
        const char* name;
        const char* program;
        std::int64_t max_steps;
        int frames;
    };
    const Case cases[] = {
        {"colours change between lines",
         "( REPEAT_50 ( BLOCK ( FWD_100 ) ( RIGHT_45 ) ( RED_64 ) ( BLU_16 ) ) ( RIGHT_15 ) )",
         10240, 25},
        {"pen up moves draw nothing",
         "( REPEAT_10 ( BLOCK ( FWD_10 ) ( PEN_UP ) ( FWD_5 ) "
         "( PEN_DOWN ) ( LEFT_45 ) ) ( RIGHT_90 ) )",
         10240, 7},
        {"stopped by its step limit", "( REPEAT_100 ( FWD_10 ) ( RIGHT_45 ) ( RIGHT_1 ) )", 333,
         40},
        {"more frames than steps", "( BLOCK ( FWD_10 ) ( RIGHT_90 ) )", 10240, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExprTree program = parse_expr(c.program);
        ASSERT_NE(program, nullptr);
        TurtleStart start;
        start.max_steps = c.max_steps;
        const DrawingFrames drawing = drawing_frames(start, program.get(), 300, 200, c.frames);
        ASSERT_EQ(drawing.ends.size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(drawing.calls, limited_run(program.get(), c.max_steps, c.max_steps, 300, 200));
        const std::int64_t whole_steps =
            run_turtle(nullptr, start, program.get(), RunMode::Measure).counters.steps;
        const std::int64_t steps = std::min(whole_steps, c.max_steps);
        for (int i = 0; i < c.frames; ++i) {
            SCOPED_TRACE(i);
            const std::int64_t limit = steps * (i + 1) / c.frames;
            const std::vector<SurfaceCall> shown(drawing.calls.begin(),
                                                 drawing.calls.begin() + drawing.ends[i]);
            EXPECT_EQ(shown, limited_run(program.get(), c.max_steps, limit, 300, 200));
        }
    }
}
