// The interpreter against the straightforward reference on the whole corpus:
// same bounds, counters and end point in measure mode, and the same surface
// calls, in the same order, when a cell picture is drawn.

#include "interp/fit.h"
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
        TurtleState fast = initial_turtle_state();
        TurtleState reference = initial_turtle_state();
        Rect fast_bounds;
        Rect reference_bounds;
        const int fast_result = run_turtle(nullptr, &fast, entry.program, &fast_bounds);
        const int reference_result =
            reference_run(nullptr, &reference, entry.program, &reference_bounds);
        ASSERT_EQ(fast_result, reference_result);
        ASSERT_EQ(fast_bounds, reference_bounds);
        ASSERT_TRUE(same_run(fast, reference));
    }
}

TEST(InterpreterExactness, FittedDrawingsMatchTheReferenceOnTheCorpus) {
    for (const CorpusEntry& entry : corpus().entries) {
        SCOPED_TRACE(entry.name);
        RecordingSurface fast_surface;
        RecordingSurface reference_surface;
        TurtleState fast = initial_turtle_state();
        TurtleState reference = initial_turtle_state();
        draw_fitted(&fast_surface, &fast, entry.program, 88, 88);
        reference_draw_fitted(&reference_surface, &reference, entry.program, 88, 88);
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
    TurtleState fast = initial_turtle_state();
    TurtleState reference = initial_turtle_state();
    Rect fast_bounds;
    Rect reference_bounds;
    run_turtle(nullptr, &fast, block, &fast_bounds);
    reference_run(nullptr, &reference, block, &reference_bounds);
    EXPECT_EQ(fast.steps, 24);
    EXPECT_EQ(fast_bounds, reference_bounds);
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
        TurtleState fast = initial_turtle_state();
        TurtleState reference = initial_turtle_state();
        Rect fast_bounds;
        Rect reference_bounds;
        ASSERT_EQ(run_turtle(nullptr, &fast, program, &fast_bounds),
                  reference_run(nullptr, &reference, program, &reference_bounds));
        ASSERT_EQ(fast_bounds, reference_bounds);
        ASSERT_TRUE(same_run(fast, reference));
        RecordingSurface fast_surface;
        RecordingSurface reference_surface;
        draw_fitted(&fast_surface, &fast, program, 88, 88);
        reference_draw_fitted(&reference_surface, &reference, program, 88, 88);
        ASSERT_TRUE(same_run(fast, reference));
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
            TurtleState fast = initial_turtle_state();
            TurtleState reference = initial_turtle_state();
            fast.max_steps = reference.max_steps = limit;
            Rect fast_bounds;
            Rect reference_bounds;
            ASSERT_EQ(run_turtle(nullptr, &fast, entry.program, &fast_bounds),
                      reference_run(nullptr, &reference, entry.program, &reference_bounds));
            ASSERT_EQ(fast_bounds, reference_bounds);
            ASSERT_TRUE(same_run(fast, reference));
        }
    }
}

// The corpus must exercise what it is there for, or the tests above prove little.
TEST(InterpreterExactness, TheCorpusReachesTheStepLimitAndDrawsInColour) {
    int capped = 0;
    int coloured = 0;
    for (const CorpusEntry& entry : corpus().entries) {
        TurtleState state = initial_turtle_state();
        Rect bounds;
        capped += run_turtle(nullptr, &state, entry.program, &bounds) == 0;
        coloured += state.color_changes > 0;
    }
    EXPECT_GT(capped, 10);
    EXPECT_GT(coloured, 100);
}

} // namespace
