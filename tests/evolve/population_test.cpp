/*
 * Checks how populations are created, emptied and destroyed, and who holds a program at each step.
 * A population owns its lifers, and each lifer holds its Tree by value, so a program can be moved
 * out and live on alone. The last test follows that path through two breeding passes and the end
 * of the population.
 */
#include "evolve/breed.h"
#include "evolve/grow.h"
#include "evolve/population.h"
#include "evolve/random.h"
#include "evolve/settings.h"
#include "evolve_fixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Population, NewFromDefaultsIsEmptyAndCopiesTheSettings) {
    PopParams params = default_pop_params();
    // These three differ from the defaults, so a population that ignored its argument and used
    // default settings would fail.
    params.max_depth = 5;
    params.pcolor = 0.25;
    params.multipliers.repmult = 0.75;
    PopulationPtr pop = new_population(params);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->params.pop_size, 48);
    EXPECT_EQ(pop->params.max_depth, 5);
    EXPECT_EQ(pop->params.max_child, 4);
    EXPECT_EQ(pop->params.pcross, params.pcross);
    EXPECT_EQ(pop->params.pmutate, params.pmutate);
    EXPECT_EQ(pop->params.pfnode, params.pfnode);
    EXPECT_EQ(pop->params.pcolor, 0.25);
    EXPECT_EQ(pop->params.multipliers.fwdmult, params.multipliers.fwdmult);
    EXPECT_EQ(pop->params.multipliers.turnmult, params.multipliers.turnmult);
    EXPECT_EQ(pop->params.multipliers.loopmult, params.multipliers.loopmult);
    EXPECT_EQ(pop->params.multipliers.clrmult, params.multipliers.clrmult);
    EXPECT_EQ(pop->params.multipliers.rptmult, params.multipliers.rptmult);
    EXPECT_EQ(pop->params.multipliers.repmult, 0.75);
    EXPECT_EQ(pop->fitness_sum, 0.0);
    for (int i = 0; i < pop->params.pop_size; ++i) {
        EXPECT_FALSE(pop->lifers[i].program) << i;
        EXPECT_EQ(pop->lifers[i].fitness, 0.0) << i;
        EXPECT_EQ(pop->lifers[i].scaled_fitness, 0.0) << i;
    }
}

// A negative size gives a null pointer, which callers have to test before they use the result.
TEST(Population, NegativeSizeIsRefused) {
    PopParams params = default_pop_params();
    params.pop_size = -2;
    EXPECT_EQ(new_population(params), nullptr);
}

TEST(Population, FreeingProgramsKeepsFitnessAndCanRepeat) {
    PopulationPtr pop = new_population(default_pop_params());
    pop->lifers[3].program = parse("(BLOCK (FWD_1 ) (PEN_UP ) )");
    pop->lifers[3].fitness = 7.5;
    free_population_programs(pop.get());
    // The second call meets programs that are already empty and must leave them so.
    free_population_programs(pop.get());
    EXPECT_FALSE(pop->lifers[3].program);
    EXPECT_EQ(pop->lifers[3].fitness, 7.5);
}

TEST(Population, ALiferHoldsItsProgramAsAValue) {
    Lifer lifer;
    lifer.program = parse("(FWD_1 )");
    lifer.program = parse("(REPEAT_2 (LEFT_1 ) )"); // the sanitizer build reports a leak otherwise
    EXPECT_TRUE(well_formed(lifer.program));
    // After the move the lifer's program is empty and tests false, while the nodes belong to
    // taken.
    Tree taken = std::move(lifer.program); // taking it out and back keeps it
    EXPECT_FALSE(lifer.program);
    EXPECT_TRUE(well_formed(taken));
    lifer.program = std::move(taken);
    EXPECT_TRUE(same_tree(lifer.program, "(REPEAT_2 (LEFT_1 ) )"));
    lifer.fitness = 2.5;
    const Lifer moved = std::move(lifer); // a lifer may move, its program with it
    EXPECT_TRUE(same_tree(moved.program, "(REPEAT_2 (LEFT_1 ) )"));
    EXPECT_EQ(moved.fitness, 2.5);
    // Assigning an empty Tree is the way to drop a single program.
    lifer.program = Tree();
    EXPECT_FALSE(lifer.program);
}

TEST(Population, AProgramTakenFromABredGenerationOutlivesIt) {
    PopParams params = default_pop_params();
    PopulationPtr parents = new_population(params);
    PopulationPtr children = new_population(params);
    RandomStream stream;
    stream.seed_random(0.25);
    random_population(stream, parents.get());
    // The parents were never evaluated, so the weights are set by hand. The sum must match them,
    // here 48 weights of 1, because selection spins against fitness_sum.
    for (int i = 0; i < params.pop_size; ++i) {
        parents->lifers[i].scaled_fitness = 1.0;
    }
    parents->fitness_sum = params.pop_size;
    breed_population(stream, *parents, children.get());
    // The text is kept as a separate string, to compare with after the population is gone.
    const std::string text = one_line(children->lifers[0].program);
    Tree taken = std::move(children->lifers[0].program);
    free_population_programs(children.get());
    // Breeding again into the emptied population would overwrite the taken tree if the two still
    // shared storage.
    breed_population(stream, *parents, children.get());
    children.reset();
    EXPECT_EQ(one_line(taken), text);
    EXPECT_TRUE(well_formed(taken));
}

} // namespace
