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
            run_turtle(nullptr, TurtleStart{}, entry.program.get(), RunMode::Measure);
        const TurtleResult reference =
            reference_run(nullptr, TurtleStart{}, entry.program.get(), RunMode::Measure);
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
        const TurtleResult fast =
            draw_fitted(&fast_surface, TurtleStart{}, entry.program.get(), 88, 88);
        const TurtleResult reference =
            reference_draw_fitted(&reference_surface, TurtleStart{}, entry.program.get(), 88, 88);
        ASSERT_TRUE(same_run(fast, reference));
        ASSERT_EQ(fast_surface.calls.size(), reference_surface.calls.size());
        ASSERT_TRUE(fast_surface.calls == reference_surface.calls);
    }
}

// A terminal whose code is no terminal's (a damaged tree) still counts as a
// step and does nothing, however its byte looks to a lookup table.
TEST(InterpreterExactness, TerminalsWithOtherCodesOnlyCountAsSteps) {
    const ExprTree block(new_expr_node(FUNCTION));
    block->op = REPEAT_2;
    const int codes[] = {0, 47, 55, 56, 127, -1, -125, -103, FWD_10, RIGHT_90, PEN_UP, FWD_5};
    block->num_children = static_cast<std::int16_t>(std::size(codes));
    block->children = new_child_array(block->num_children);
    for (int i = 0; i < block->num_children; ++i) {
        block->children[i] = new_expr_node(TERMINAL);
        block->children[i]->op = static_cast<std::int8_t>(codes[i]);
        block->children[i]->parent_slot = &block->children[i];
    }
    const TurtleResult fast = run_turtle(nullptr, TurtleStart{}, block.get(), RunMode::Measure);
    const TurtleResult reference =
        reference_run(nullptr, TurtleStart{}, block.get(), RunMode::Measure);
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
        ExprTree program =
            copy_expr_tree(corpus().entries[static_cast<std::size_t>(p)].program.get());
        const int functions = count_function_nodes(program.get());
        for (int f = functions - 1; f >= 0; f -= 4) {
            ExprNode* node = nth_function_node(program.get(), f);
            if (node->kind == FUNCTION && node->num_children > 0 && node->children) {
                const int slot = f % node->num_children;
                const ExprTree punched(std::exchange(node->children[slot], nullptr));
            }
        }
        LogCapture log;
        const TurtleResult fast =
            run_turtle(nullptr, TurtleStart{}, program.get(), RunMode::Measure);
        const TurtleResult reference =
            reference_run(nullptr, TurtleStart{}, program.get(), RunMode::Measure);
        ASSERT_EQ(fast.finished, reference.finished);
        ASSERT_EQ(fast.bounds, reference.bounds);
        ASSERT_TRUE(same_run(fast, reference));
        RecordingSurface fast_surface;
        RecordingSurface reference_surface;
        ASSERT_TRUE(same_run(
            draw_fitted(&fast_surface, TurtleStart{}, program.get(), 88, 88),
            reference_draw_fitted(&reference_surface, TurtleStart{}, program.get(), 88, 88)));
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
            const TurtleResult fast =
                run_turtle(nullptr, start, entry.program.get(), RunMode::Measure);
            const TurtleResult reference =
                reference_run(nullptr, start, entry.program.get(), RunMode::Measure);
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
            run_turtle(nullptr, TurtleStart{}, entry.program.get(), RunMode::Measure);
        capped += !result.finished;
        coloured += result.counters.color_changes > 0;
    }
    EXPECT_GT(capped, 10);
    EXPECT_GT(coloured, 100);
}

} // namespace
