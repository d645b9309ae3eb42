// Fast picture making against the straightforward way on the whole corpus:
// the same pixels, the same turtle afterwards, and a replay of the recorded
// moves that makes the same surface calls as a second walk of the tree.

#include "interp/cell_picture.h"
#include "interp/fit.h"
#include "interp/recording_surface.h"
#include "tests/perf/corpus.h"
#include "tests/perf/qpainter_reference.h"
#include "tests/perf/reference_turtle.h"
#include "tests/perf/turtle_compare.h"

#include <gtest/gtest.h>

namespace {

TEST(CellPicture, PixelsAndTurtleMatchTheStraightforwardCellOnTheCorpus) {
    MoveLog log;
    CellImage cell;
    for (const CorpusEntry& entry : corpus().entries) {
        SCOPED_TRACE(entry.name);
        TurtleState fast = initial_turtle_state();
        TurtleState reference = initial_turtle_state();
        make_cell_picture(&fast, entry.program, &log, &cell);
        const QImage expected = reference_cell(entry.program, &reference);
        ASSERT_TRUE(same_run(fast, reference));
        ASSERT_EQ(fast.origin_x, reference.origin_x);
        ASSERT_EQ(fast.origin_y, reference.origin_y);
        ASSERT_EQ(fast.x_scale, reference.x_scale);
        ASSERT_EQ(fast.y_scale, reference.y_scale);
        ASSERT_TRUE(cell_as_image(cell) == expected);
    }
}

TEST(CellPicture, ReplayMakesTheDrawRunsSurfaceCallsOnTheCorpus) {
    MoveLog log;
    for (const CorpusEntry& entry : corpus().entries) {
        SCOPED_TRACE(entry.name);
        TurtleState walked = initial_turtle_state();
        RecordingSurface walked_surface;
        Rect bounds;
        reset_turtle(&walked);
        run_turtle(nullptr, &walked, entry.program, &bounds);
        const TurtleFit fit = fit_bounds(bounds, 88, 88);
        apply_fit(&walked, fit);
        run_turtle(&walked_surface, &walked, entry.program, nullptr);

        TurtleState replayed = initial_turtle_state();
        RecordingSurface replayed_surface;
        Rect logged_bounds;
        reset_turtle(&replayed);
        measure_and_log(&replayed, entry.program, &logged_bounds, &log);
        ASSERT_EQ(logged_bounds, bounds);
        apply_fit(&replayed, fit);
        replay_moves(log, &replayed, &replayed_surface);
        ASSERT_TRUE(replayed_surface.calls == walked_surface.calls);
        ASSERT_EQ(replayed.x, walked.x);
        ASSERT_EQ(replayed.y, walked.y);
    }
}

// A log is scratch space: a long run followed by a short one leaves nothing
// of the first in the second picture.
TEST(CellPicture, AReusedLogStartsAfresh) {
    const auto& entries = corpus().entries;
    const Tree& busy = entries[entries.size() - 1].program;
    const Tree& small = entries[0].program;
    MoveLog log;
    CellImage cell;
    TurtleState state = initial_turtle_state();
    make_cell_picture(&state, busy, &log, &cell);
    make_cell_picture(&state, small, &log, &cell);
    TurtleState reference = initial_turtle_state();
    EXPECT_TRUE(cell_as_image(cell) == reference_cell(small, &reference));
    EXPECT_TRUE(same_run(state, reference));
}

} // namespace
