// The History chart's choices on their own: the generation ticks, the
// fitness axis's room and the lines through a session's branches.

#include "ui/history_chart.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zorvane;

namespace {

// Generations with the given parents (-1 for a first generation), numbered
// from 0; each one's fitness follows from its number.
std::vector<GenerationRecord> session_of(std::initializer_list<int> parents) {
    std::vector<GenerationRecord> generations;
    for (const int parent : parents) {
        GenerationRecord g;
        // Taken before the push, so a generation's number equals its index: {-1, 0, 1} gives
        // numbers 0, 1, 2 with best 50, 51, 52. A negative parent leaves the field at its default.
        g.number = static_cast<int>(generations.size());
        if (parent >= 0) {
            g.parent = parent;
        }
        g.best = 50 + g.number;
        g.mean = 40 + g.number;
        g.worst = 10 + g.number;
        generations.push_back(g);
    }
    return generations;
}

} // namespace

TEST(HistoryChartTest, GenerationTicksAreWholeOneTwoFiveStepsThatEndOnATick) {
    // The count is one more than the newest number. With 12 generations the newest is 11, which
    // steps of 1 would need eleven intervals to reach, so the step is 2 and the end 12. Likewise
    // 1001 fits ten steps of 100, while 1002 moves on to steps of 200.
    const struct {
        int generations;
        AxisTicks ticks;
    } cases[] = {
        {0, {1, 1}},         {1, {1, 1}},         {2, {1, 1}},
        {12, {12, 2}},       {13, {12, 2}},       {1000, {1000, 100}},
        {1001, {1000, 100}}, {1002, {1200, 200}}, {100000, {100000, 10000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(generation_ticks(c.generations), c.ticks) << c.generations;
    }
    // Every size up to a hundred thousand: at most ten intervals, the newest
    // generation within the last of them.
    for (int generations = 1; generations <= 100000; ++generations) {
        const AxisTicks t = generation_ticks(generations);
        // A session of a single generation still gets an axis from 0 to 1, not one of no length.
        const double newest = std::max(1, generations - 1);
        ASSERT_EQ(t.interval, std::round(t.interval)) << generations;
        // Splits off the leading digit: an interval of 200 has power 100 and leading 2.
        const double power = std::pow(10.0, std::floor(std::log10(t.interval)));
        const double leading = t.interval / power;
        ASSERT_TRUE(leading == 1 || leading == 2 || leading == 5) << generations;
        ASSERT_EQ(std::fmod(t.end, t.interval), 0) << generations;
        ASSERT_LE(t.end / t.interval, 10) << generations;
        // With the check below, this makes the end the first tick at or past the newest
        // generation, leaving no empty interval after it.
        ASSERT_GE(t.end, newest) << generations;
        ASSERT_LT(t.end - t.interval, newest) << generations;
    }
}

TEST(HistoryChartTest, TheFitnessAxisFitsTheValuesWithALittleRoom) {
    const auto range_of = [](std::vector<std::pair<double, double>> worst_best) {
        std::vector<GenerationRecord> generations;
        for (const auto& [worst, best] : worst_best) {
            GenerationRecord g;
            g.worst = worst;
            // The mean lies midway, so it can never widen the range that worst and best set.
            g.mean = (worst + best) / 2;
            g.best = best;
            generations.push_back(g);
        }
        return fitness_range(generations);
    };
    // The room is a twentieth of the spread: 80 to 100 spreads 20, so 1 goes on each side. A low
    // of 0 stays at 0 instead of dropping to -4.8. Equal or nearly equal values get 0.5 each way,
    // so the axis keeps a usable height.
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> values;
        double low, high;
    } cases[] = {
        {"empty", {}, 0, 1},
        {"from 0", {{0, 92}, {76, 96}}, 0, 100.8},
        {"high up", {{80, 90}, {85, 100}}, 79, 101},
        {"one value", {{40, 40}}, 39.5, 40.5},
        {"a hair apart", {{1.28, 1.2800001}}, 0.78, 1.7800001},
        {"below 0", {{-10, 10}}, -11, 11},
    };
    for (const auto& c : cases) {
        const AxisRange range = range_of(c.values);
        EXPECT_NEAR(range.low, c.low, 1e-9) << c.name;
        EXPECT_NEAR(range.high, c.high, 1e-9) << c.name;
    }
}

TEST(HistoryChartTest, TheLineIsTheCurrentAncestryAndEachBranchStartsWhereItLeft) {
    using Lines = std::vector<std::vector<int>>;
    // 0..8 in a line; Continue at 3 bred 9 and 10; Continue at 5 bred 11.
    const auto branched = session_of({-1, 0, 1, 2, 3, 4, 5, 6, 7, 3, 9, 5});
    // Lines are compared in order, the current one first. Each branch opens with the generation it
    // left, so 3 appears in two lines when 9 was bred from it. Where a branch itself forks, the
    // lower child carries on: with 10 current, 5 leads to 6 and 11 gets its own line. A generation
    // without a parent starts its line with itself.
    const struct {
        const char* name;
        std::vector<GenerationRecord> generations;
        int current;
        Lines lines;
    } cases[] = {
        {"empty", {}, -1, {}},
        {"one", session_of({-1}), 0, {{0}}},
        {"straight", session_of({-1, 0, 1, 2}), 3, {{0, 1, 2, 3}}},
        {"after two Evolves from 3",
         session_of({-1, 0, 1, 2, 3, 4, 5, 6, 7, 3, 9}),
         10,
         {{0, 1, 2, 3, 9, 10}, {3, 4, 5, 6, 7, 8}}},
        {"just continued at 3",
         session_of({-1, 0, 1, 2, 3, 4, 5, 6, 7, 3, 9}),
         3,
         {{0, 1, 2, 3}, {3, 4, 5, 6, 7, 8}, {3, 9, 10}}},
        {"two branches", branched, 11, {{0, 1, 2, 3, 4, 5, 11}, {3, 9, 10}, {5, 6, 7, 8}}},
        {"on the first branch", branched, 10, {{0, 1, 2, 3, 9, 10}, {3, 4, 5, 6, 7, 8}, {5, 11}}},
        {"current unknown: the newest",
         branched,
         -1,
         {{0, 1, 2, 3, 4, 5, 11}, {3, 9, 10}, {5, 6, 7, 8}}},
        {"a second first generation", session_of({-1, 0, -1, 2}), 1, {{0, 1}, {2, 3}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chart_lines(c.generations, c.current), c.lines) << c.name;
    }
}
