// Programs from a file may nest loops around nothing: no terminal runs, so
// the step limit never stops them, and a naive run of 30 nested REPEAT_100
// would take 100^30 passes. Such passes are counted, not run; the counters
// stop at the 32-bit limit instead of wrapping.

#include "interp/fitted_drawing.h"
#include "interp/recording_surface.h"
#include "interp/turtle.h"
#include "programs/reader.h"
#include "tests/hostile/hostile_support.h"
#include "tests/support/log_capture.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();

std::string nested_repeats(int levels, const std::string& inside) {
    return repeated("( REPEAT_100 ", levels) + inside + repeated(" )", levels);
}

// 1 + 100 + ... + 100^(levels - 1) entries, as a full run would count them.
std::int64_t entries(int levels) {
    std::int64_t sum = 0;
    for (std::int64_t i = 0, power = 1; i < levels && sum < kMost; ++i, power *= 100) {
        sum += power;
    }
    return std::min(sum, kMost);
}

struct EndlessCase {
    const char* name;
    int levels;
    const char* inside; // runs no terminal
};

// A failing row is named, not dumped as bytes.
void PrintTo(const EndlessCase& row, std::ostream* os) {
    *os << row.name;
}

class EndlessProgram : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessProgram, EndsWithExactOrSaturatedCounts) {
    const EndlessCase& c = GetParam();
    LogCapture log;
    ExprTree program = parse_expr(nested_repeats(c.levels, c.inside).c_str());
    ASSERT_NE(program.get(), nullptr);
    const TurtleResult measured =
        run_turtle(nullptr, TurtleStart{}, program.get(), RunMode::Measure);
    EXPECT_TRUE(measured.finished);
    EXPECT_EQ(measured.counters.steps, 0);
    EXPECT_EQ(measured.counters.repeat_blocks, entries(c.levels));
    EXPECT_EQ(measured.counters.repetitions, std::min(entries(c.levels) * 100, kMost));

    RecordingSurface cell;
    const TurtleResult drawn = draw_fitted(&cell, TurtleStart{}, program.get(), 88, 88);
    EXPECT_EQ(drawn.counters.repeat_blocks, entries(c.levels)) << "the draw run counts alike";
    // A diagnostic of a node inside the loops is not repeated for every pass.
    const std::string logged = log.text();
    EXPECT_LT(std::count(logged.begin(), logged.end(), '\n'), 4 * c.levels);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndlessProgram,
                         ::testing::Values(EndlessCase{"EmptyBlockThreeDeep", 3, "( BLOCK )"},
                                           EndlessCase{"EmptyBlockThirtyDeep", 30, "( BLOCK )"},
                                           EndlessCase{"OneChildIfThirtyDeep", 30,
                                                       "( IF_PEN_UP ( FWD_1 ) )"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndlessProgramWithATerminal, StopsAtTheStepLimit) {
    const ExprTree program =
        parse_expr(nested_repeats(30, "( REPEAT_100 ( REPEAT_100 ) ) ( FWD_1 )").c_str());
    const TurtleResult result = run_turtle(nullptr, TurtleStart{}, program.get(), RunMode::Draw);
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.counters.steps, kDefaultMaxSteps + 1);
    EXPECT_EQ(result.counters.fwd_distance, kDefaultMaxSteps);
}

} // namespace
