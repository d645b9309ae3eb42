// The interpreter against the straightforward reference on the whole corpus:
// same bounds, counters and end point in measure mode, and the same surface
// calls, in the same order, when a cell picture is drawn.

#include "interp/fitted_drawing.h"
#include "interp/recording_surface.h"
#include "programs/ops.h"
#include "tests/perf/corpus.h"
#include "tests/perf/reference_turtle.h"
#include "tests/perf/turtle_compare.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <iterator>
#include <utility>

namespace {

TEST(InterpreterExactness, MeasureRunsMatchTheReferenceOnTheCorpus) {
    for (const CorpusEntry& entry : corpus().entries) {
        SCOPED_TRACE(entry.name);
        const TurtleResult fast =
            run_turtle(nullptr, TurtleStart{}, entry.program, RunMode::Measure);
        const TurtleResult reference =
            reference_run(nullptr, TurtleStart{}, entry.program, RunMode::Measure);
        ASSERT_EQ(fast.finished, reference.finished);
        ASSERT_EQ(fast.bounds, reference.bounds);
        ASSERT_TRUE(same_run(fast, reference));
    }
}

TEST(InterpreterExactness, FittedDrawingsMatchTheReferenceOnTheCorpus) {
    for (const CorpusEntry& entry : corpus().entries) {
        SCOPED_TRACE(entry.name);
        RecordingSurface fast_surface;
        RecordingSurface reference_surface;
        const TurtleResult fast = draw_fitted(&fast_surface, TurtleStart{}, entry.program, 88, 88);
        const TurtleResult reference =
            reference_draw_fitted(&reference_surface, TurtleStart{}, entry.program, 88, 88);
        ASSERT_TRUE(same_run(fast, reference));
        ASSERT_EQ(fast_surface.calls.size(), reference_surface.calls.size());
        ASSERT_TRUE(fast_surface.calls == reference_surface.calls);
    }
}

// A terminal whose code is no terminal's (a damaged tree) still counts as a
// step and does nothing, however its byte looks to a lookup table.
TEST(InterpreterExactness, TerminalsWithOtherCodesOnlyCountAsSteps) {
    const int codes[] = {0, 47, 55, 56, 127, -1, -125, -103, FWD_10, RIGHT_90, PEN_UP, FWD_5};
    TreeBuilder builder;
    builder.open(FUNCTION, REPEAT_2);
    for (const int code : codes) {
        builder.add(TERMINAL, code);
    }
    builder.close();
    const Tree block = builder.finish();
    const TurtleResult fast = run_turtle(nullptr, TurtleStart{}, block, RunMode::Measure);
    const TurtleResult reference = reference_run(nullptr, TurtleStart{}, block, RunMode::Measure);
    EXPECT_EQ(fast.counters.steps, 24);
    EXPECT_EQ(fast.bounds, reference.bounds);
    EXPECT_TRUE(same_run(fast, reference));
}

// Grown programs with holes punched into them: an empty child slot in a loop
// or an IF makes the run log it and go on, at every pass that meets it.
TEST(InterpreterExactness, RunsOfTreesWithEmptyChildSlotsMatchTheReference) {
    int logged = 0;
    for (int p = 0; p < 300; ++p) {
        SCOPED_TRACE(corpus().entries[static_cast<std::size_t>(p)].name);
        Tree program = corpus().entries[static_cast<std::size_t>(p)].program;
        const int functions = count_function_nodes(program);
        for (int f = functions - 1; f >= 0; f -= 4) {
            const int at = nth_function_node(program, f);
            if (program[at].kind == FUNCTION && program[at].children > 0) {
                int child = Tree::first_child(at);
                for (int slot = f % program[at].children; slot > 0; --slot) {
                    child = program.next_sibling(child);
                }
                program.replace(child, Tree());
            }
        }
        LogCapture log;
        const TurtleResult fast = run_turtle(nullptr, TurtleStart{}, program, RunMode::Measure);
        const TurtleResult reference =
            reference_run(nullptr, TurtleStart{}, program, RunMode::Measure);
        ASSERT_EQ(fast.finished, reference.finished);
        ASSERT_EQ(fast.bounds, reference.bounds);
        ASSERT_TRUE(same_run(fast, reference));
        RecordingSurface fast_surface;
        RecordingSurface reference_surface;
        ASSERT_TRUE(
            same_run(draw_fitted(&fast_surface, TurtleStart{}, program, 88, 88),
                     reference_draw_fitted(&reference_surface, TurtleStart{}, program, 88, 88)));
        ASSERT_TRUE(fast_surface.calls == reference_surface.calls);
        logged += !log.text().empty();
    }
    EXPECT_GT(logged, 100);
}

// A run checks the step limit once per straight line of terminals, and two
// moves may share one instruction: whichever terminal the limit falls on,
// the run stops right there, as the walk does.
TEST(InterpreterExactness, EveryStepLimitStopsWhereTheReferenceStops) {
    for (int p = 0; p < 40; ++p) {
        const CorpusEntry& entry = corpus().entries[static_cast<std::size_t>(p)];
        SCOPED_TRACE(entry.name);
        for (std::int64_t limit = 0; limit <= 90; ++limit) {
            SCOPED_TRACE(limit);
            TurtleStart start;
            start.max_steps = limit;
            const TurtleResult fast = run_turtle(nullptr, start, entry.program, RunMode::Measure);
            const TurtleResult reference =
                reference_run(nullptr, start, entry.program, RunMode::Measure);
            ASSERT_EQ(fast.finished, reference.finished);
            ASSERT_EQ(fast.bounds, reference.bounds);
            ASSERT_TRUE(same_run(fast, reference));
        }
    }
}

// The corpus must exercise what it is there for, or the tests above prove little.
TEST(InterpreterExactness, TheCorpusReachesTheStepLimitAndDrawsInColour) {
    int capped = 0;
    int coloured = 0;
    for (const CorpusEntry& entry : corpus().entries) {
        const TurtleResult result =
            run_turtle(nullptr, TurtleStart{}, entry.program, RunMode::Measure);
        capped += !result.finished;
        coloured += result.counters.color_changes > 0;
    }
    EXPECT_GT(capped, 10);
    EXPECT_GT(coloured, 100);
}

} // namespace
