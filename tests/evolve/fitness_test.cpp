/*
 * Checks scoring, scaling, parent selection and breeding with values small enough to work out by
 * hand. Plain counts become TurtleCounters and are scored by evaluate_fitness. Hand-written scores
 * go through population_with, which also scales them, so the selection and breeding tests start
 * with weights and a sum that agree. Chance comes from scripted streams that hand out the listed
 * fractions in order, and the stream's p afterwards tells how many were drawn.
 */
#include "evolve/breed.h"
#include "evolve/fitness.h"
#include "evolve/settings.h"
#include "evolve_fixtures.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The table rows fill this by position, so the order of the fields decides what each number in a
// row means. Moving a field silently changes every row.
struct Counters {
    double fwd_distance;
    int turns;
    int loops;
    int color_changes;
    int repeat_blocks;
    int repetitions;
};

// Assigns by member name, which keeps the tables independent of the member order in
// TurtleCounters.
TurtleCounters after_run(const Counters& c) {
    TurtleCounters counted;
    counted.fwd_distance = c.fwd_distance;
    counted.turns = c.turns;
    counted.loops = c.loops;
    counted.color_changes = c.color_changes;
    counted.repeat_blocks = c.repeat_blocks;
    counted.repetitions = c.repetitions;
    return counted;
}

// With every multiplier at 1 the score is the bare capped factor, so a single counter gives at
// most 100 and all six together 600.
constexpr FitnessMultipliers kUnit{1, 1, 1, 1, 1, 1};
constexpr FitnessMultipliers kDefaults{0.5, 0.3, 0.2, 0.1, 0.1, 0.05};

struct FitnessCase {
    const char* name;
    Counters counters;
    FitnessMultipliers multipliers;
    double expected;
};

// Each counter is scaled to a factor, capped at 100 and then multiplied. In the worked example
// 60000 forward and 12000 turns are both capped, giving 100 * 0.5 + 100 * 0.3 = 80. Three loops
// add 3 * 0.2 * 0.2 = 0.12, two blocks 2 * 0.1 * 0.1 = 0.02 and 20 repetitions 20 * 0.002 * 0.05 =
// 0.002, which makes 80.142.
TEST(EvaluateFitness, CapsFactorsAndMultipliers) {
    const FitnessCase cases[] = {
        {"nothing done", {0, 0, 0, 0, 0, 0}, kUnit, 0.0},
        {"worked example", {60000.0, 12000, 3, 0, 2, 20}, kDefaults, 80.142},
        {"forward at its cap", {50000.0, 0, 0, 0, 0, 0}, kUnit, 100.0},
        {"forward below its cap", {49999.0, 0, 0, 0, 0, 0}, kUnit, 99.998},
        {"turns past their cap", {0, 10001, 0, 0, 0, 0}, kUnit, 100.0},
        {"loops at their cap", {0, 0, 500, 0, 0, 0}, kDefaults, 20.0},
        {"loops past their cap", {0, 0, 501, 0, 0, 0}, kDefaults, 20.0},
        {"loops below their cap", {0, 0, 499, 0, 0, 0}, kUnit, 99.8},
        {"colour changes past their cap", {0, 0, 0, 2500, 0, 0}, kUnit, 100.0},
        {"colour changes", {0, 0, 0, 10, 0, 0}, kUnit, 0.5},
        {"repeat blocks past their cap", {0, 0, 0, 0, 1001, 0}, kUnit, 100.0},
        {"repeat blocks", {0, 0, 0, 0, 7, 0}, kUnit, 0.7},
        {"repetitions past their cap", {0, 0, 0, 0, 0, 60000}, kUnit, 100.0},
        {"repetitions", {0, 0, 0, 0, 0, 500}, kUnit, 1.0},
        {"everything capped", {1e9, 20000, 900, 3000, 2000, 90000}, kUnit, 600.0},
        {"multipliers at 0", {1e9, 20000, 900, 3000, 2000, 90000}, {0, 0, 0, 0, 0, 0}, 0.0},
    };
    for (const FitnessCase& c : cases) {
        EXPECT_NEAR(evaluate_fitness(after_run(c.counters), c.multipliers), c.expected, 1e-9)
            << c.name;
    }
}

// The multipliers here come from default_pop_params and match the decimal ones only to about
// single precision, hence a tolerance of 1e-5 where the table above uses 1e-9.
TEST(EvaluateFitness, SliderMultipliersScoreTheWorkedExampleToSinglePrecision) {
    const TurtleCounters state = after_run({60000.0, 12000, 3, 0, 2, 20});
    EXPECT_NEAR(evaluate_fitness(state, default_pop_params().multipliers), 80.142, 1e-5);
}

TEST(EvaluateFitness, AddsRepetitionsFirstAndForwardLast) {
    // Terms whose sum in another order differs in the last bit.
    const TurtleCounters state = after_run({333.0, 777, 13, 1, 3, 17});
    // The same multipliers must feed both the expected terms and the call, because the result is
    // compared bit for bit.
    const FitnessMultipliers m = default_pop_params().multipliers;
    const double forward = 333.0 * 0.002 * m.fwdmult;
    const double turns = 777.0 * 0.01 * m.turnmult;
    const double loops = 13.0 * 0.2 * m.loopmult;
    const double colours = 1.0 * 0.05 * m.clrmult;
    const double blocks = 3.0 * 0.1 * m.rptmult;
    const double repetitions = 17.0 * 0.002 * m.repmult;
    const double in_order = ((((repetitions + blocks) + colours) + turns) + loops) + forward;
    const double reversed = ((((forward + loops) + turns) + colours) + blocks) + repetitions;
    // Guards the test itself: if both orders rounded to the same double, the exact comparison
    // below would pass for either order and prove nothing.
    ASSERT_NE(in_order, reversed) << "the fixture no longer tells the orders apart";
    EXPECT_EQ(evaluate_fitness(state, m), in_order);
}

TEST(EvaluateFitness, ChildlessRepeatScoresOneBlockOfAHundred) {
    Tree program = parse("(REPEAT_100 )");
    const TurtleResult result = run_turtle(nullptr, TurtleStart{}, program, RunMode::Draw);
    // The empty repeat still counts as 1 block and 100 repetitions: 1 * 0.1 * 0.1 = 0.01 and 100 *
    // 0.002 * 0.05 = 0.01, so 0.02 in total.
    EXPECT_NEAR(evaluate_fitness(result.counters, kDefaults), 0.1 * 0.1 + 0.2 * 0.05, 1e-12);
}

// The population size follows from the number of scores. Programs stay empty, so a test that
// breeds from the result must set them first.
PopulationPtr population_with(const std::vector<double>& fitness) {
    PopParams params = default_pop_params();
    params.pop_size = static_cast<int>(fitness.size());
    PopulationPtr pop = new_population(params);
    for (std::size_t i = 0; i < fitness.size(); ++i) {
        pop->lifers[i].fitness = fitness[i];
    }
    scale_population(pop.get());
    return pop;
}

struct ScaleCase {
    const char* name;
    std::vector<double> fitness;
    std::vector<double> scaled;
    double sum;
};

// A score maps to (score - worst) / (best - worst): with 0 as worst and 30 as best, 10 becomes 1/3
// and the sum 1 + 1/3 = 4/3. When best equals worst that division has no meaning, and every weight
// is 1 instead.
TEST(ScalePopulation, MapsWorstToZeroAndBestToOne) {
    const ScaleCase cases[] = {
        {"two four six", {2, 4, 6}, {0, 0.5, 1}, 1.5},
        {"best first", {6, 2, 4, 2}, {1, 0, 0.5, 0}, 1.5},
        {"two live among the retired",
         {0, 0, 0, 10, 0, 30, 0, 0},
         {0, 0, 0, 1.0 / 3, 0, 1, 0, 0},
         4.0 / 3},
        // Equal scores weigh every lifer alike instead of breeding from the last one.
        {"all equal", {5, 5, 5, 5}, {1, 1, 1, 1}, 4.0},
        {"all retired", {0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}, 8.0},
        {"a single lifer", {3}, {1}, 1.0},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PopulationPtr pop = population_with(c.fitness);
        for (std::size_t i = 0; i < c.scaled.size(); ++i) {
            EXPECT_NEAR(pop->lifers[i].scaled_fitness, c.scaled[i], 1e-15) << "lifer " << i;
        }
        EXPECT_NEAR(pop->fitness_sum, c.sum, 1e-15);
        // Scaling writes to scaled_fitness and leaves the raw score as it was.
        EXPECT_EQ(pop->lifers[0].fitness, c.fitness[0]);
    }
}

struct SelectCase {
    const char* name;
    std::vector<double> fitness;
    double fraction;
    int expected;
};

// The spin is the fraction times the sum of weights, and the first lifer whose running total
// reaches it wins. With four equal weights, 0.3 * 4 = 1.2 lies past the total of 1 at lifer 0 but
// within 2 at lifer 1.
TEST(SelectParent, SpinsTheRouletteWheel) {
    const std::vector<double> two_live = {0, 0, 0, 10, 0, 30, 0, 0};
    const std::vector<double> equal = {5, 5, 5, 5};
    const std::vector<double> only_first = {7, 0, 0, 0, 0, 0};
    const SelectCase cases[] = {
        // Lifer 3 weighs 1/3 of 4/3: it takes the first quarter of the wheel.
        {"a spin of 0 picks lifer 0 whatever its weight", two_live, 0.0, 0},
        {"just inside lifer 3's quarter", two_live, 1e-9, 3},
        {"end of lifer 3's quarter (a tie goes to the lower index)", two_live, 0.25, 3},
        {"just past lifer 3's quarter", two_live, 0.2500001, 5},
        {"top of the wheel", two_live, 0.9999999, 5},
        {"equal scores, first quarter", equal, 0.1, 0},
        {"equal scores, second quarter", equal, 0.3, 1},
        {"equal scores, third quarter", equal, 0.6, 2},
        {"equal scores, last quarter", equal, 0.9, 3},
        {"only lifer 0 live, low spin", only_first, 1e-6, 0},
        {"only lifer 0 live, high spin", only_first, 0.999999, 0},
    };
    for (const SelectCase& c : cases) {
        PopulationPtr pop = population_with(c.fitness);
        RandomStream stream = scripted_stream({c.fraction});
        EXPECT_EQ(select_parent(stream, *pop), c.expected) << c.name;
        EXPECT_EQ(stream.p, 1) << c.name;
    }
}

TEST(BreedPopulation, SelectsTwoParentsThenMatesEachPair) {
    // The weights are 0, 1/3, 2/3 and 1 with sum 2, so the running totals are 0, 1/3, 1 and 2. A
    // fraction of 0.9 spins to 1.8 and lands on lifer 3; 0.4 spins to 0.8 and lands on lifer 2.
    PopulationPtr old = population_with({0, 10, 20, 30});
    const char* programs[] = {"(FWD_1 )", "(FWD_2 )", "(FWD_3 )", "(FWD_5 )"};
    for (int i = 0; i < 4; ++i) {
        old->lifers[i].program = parse(programs[i]);
    }
    old->params.pcross = 0.0; // each pair then draws only its crossover coin
    PopulationPtr next = population_with({9, 9, 9, 9});
    // Pair 1: a spins to lifer 3, b to lifer 1; pair 2: a to lifer 2, b to lifer 0.
    RandomStream stream = scripted_stream({0.9, 0.1, 0.5, 0.4, 0.0, 0.7});
    breed_population(stream, *old, next.get());
    EXPECT_EQ(stream.p, 6);
    // Without a crossover the first child of a pair is a copy of b and the second a copy of a, so
    // lifers 1 and 3 appear in that order.
    const char* expected[] = {"(FWD_2 )", "(FWD_5 )", "(FWD_1 )", "(FWD_3 )"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(well_formed(next->lifers[i].program)) << i;
        EXPECT_TRUE(same_tree(next->lifers[i].program, expected[i])) << "lifer " << i;
        // Breeding replaces programs only; the destination keeps its old score and weight until it
        // is evaluated and scaled again.
        EXPECT_EQ(next->lifers[i].fitness, 9.0);
        EXPECT_EQ(next->lifers[i].scaled_fitness, 1.0);
    }
}

} // namespace
