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
        const TurtleResult fast =
            make_cell_picture(TurtleStart{}, entry.program.get(), &log, &cell);
        TurtleResult reference;
        const QImage expected = reference_cell(entry.program.get(), &reference);
        ASSERT_TRUE(same_run(fast, reference));
        // Where the draw run started, from the bounds each reports.
        const Rect reference_bounds =
            reference_run(nullptr, TurtleStart{}, entry.program.get(), RunMode::Measure).bounds;
        const TurtleStart fast_placed =
            fitted_start(TurtleStart{}, fit_bounds(fast.bounds, kCellPixels, kCellPixels));
        const TurtleStart reference_placed =
            reference_fitted_start(TurtleStart{}, reference_bounds, kCellPixels, kCellPixels);
        ASSERT_EQ(fast_placed.origin_x, reference_placed.origin_x);
        ASSERT_EQ(fast_placed.origin_y, reference_placed.origin_y);
        ASSERT_EQ(fast_placed.x_scale, reference_placed.x_scale);
        ASSERT_EQ(fast_placed.y_scale, reference_placed.y_scale);
        ASSERT_TRUE(cell_as_image(cell) == expected);
    }
}

TEST(CellPicture, ReplayMakesTheDrawRunsSurfaceCallsOnTheCorpus) {
    MoveLog log;
    for (const CorpusEntry& entry : corpus().entries) {
        SCOPED_TRACE(entry.name);
        RecordingSurface walked_surface;
        const Rect bounds =
            run_turtle(nullptr, TurtleStart{}, entry.program.get(), RunMode::Measure).bounds;
        const TurtleStart placed = fitted_start(TurtleStart{}, fit_bounds(bounds, 88, 88));
        const TurtleResult walked =
            run_turtle(&walked_surface, placed, entry.program.get(), RunMode::Draw);

        RecordingSurface replayed_surface;
        const TurtleResult logged = measure_and_log(TurtleStart{}, entry.program.get(), &log);
        ASSERT_EQ(logged.bounds, bounds);
        const ReplayEnd replayed = replay_moves(log, placed, &replayed_surface);
        ASSERT_TRUE(replayed_surface.calls == walked_surface.calls);
        ASSERT_EQ(replayed.x, walked.x);
        ASSERT_EQ(replayed.y, walked.y);
    }
}

// A log is scratch space: a long run followed by a short one leaves nothing
// of the first in the second picture.
TEST(CellPicture, AReusedLogStartsAfresh) {
    const auto& entries = corpus().entries;
    const ExprNode* busy = entries[entries.size() - 1].program.get();
    const ExprNode* small = entries[0].program.get();
    MoveLog log;
    CellImage cell;
    make_cell_picture(TurtleStart{}, busy, &log, &cell);
    const TurtleResult result = make_cell_picture(TurtleStart{}, small, &log, &cell);
    TurtleResult reference;
    EXPECT_TRUE(cell_as_image(cell) == reference_cell(small, &reference));
    EXPECT_TRUE(same_run(result, reference));
}

} // namespace
