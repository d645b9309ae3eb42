/*
 * Breeds a population for 200 generations without a window, twice from the same seed, and requires
 * both runs to end in the same text. One RandomStream feeds the first population and all later
 * breeding, so the order of its draws is part of the result. Each generation is checked, then
 * scored, before the next is bred from it.
 */
#include "evolve/breed.h"
#include "evolve/evolution_driver.h"
#include "evolve/fitness.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "evolve_fixtures.h"
#include "parallel/parallel_for.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

constexpr int kGenerations = 200;

// Raw fitness from one measure run of every lifer, then the scaling, as the
// intermediate generations of Evolve Five Generations make them.
void measure_population(Population* pop, const TurtleStart& turtle) {
    score_population(pop, {turtle, nullptr});
}

std::string population_text(const Population& pop) {
    std::string text;
    for (int i = 0; i < pop.params.pop_size; ++i) {
        text += one_line(pop.lifers[i].program) + "\n";
    }
    return text;
}

// The final population's text, or empty after the first malformed tree.
std::string evolve_headless(double seed) {
    const PopParams params = default_pop_params();
    PopulationPtr current = new_population(params);
    PopulationPtr next = new_population(params);
    const TurtleStart turtle;
    EXPECT_EQ(turtle.max_steps, 10240);

    RandomStream stream;
    stream.seed_random(seed);
    random_population(stream, current.get());
    measure_population(current.get(), turtle);
    const std::string first_generation = population_text(*current);
    for (int generation = 1; generation <= kGenerations; ++generation) {
        // After the swap below, next holds the parents of the current generation, so their
        // programs are freed before breeding fills it again.
        free_population_programs(next.get());
        breed_population(stream, *current, next.get());
        std::swap(current, next);
        // Checked before measuring, so a malformed tree is reported here and is never run.
        for (int i = 0; i < current->params.pop_size; ++i) {
            const Lifer& lifer = current->lifers[i];
            if (!well_formed(lifer.program)) {
                ADD_FAILURE() << "generation " << generation << ", lifer " << i << ": "
                              << well_formed(lifer.program).message();
                return "";
            }
        }
        measure_population(current.get(), turtle);
    }
    const std::string text = population_text(*current);
    EXPECT_NE(text, first_generation) << "breeding changed nothing";
    return text;
}

TEST(Soak, TwoHundredGenerationsStayWellFormedAndRepeatFromTheSeed) {
    const std::string first = evolve_headless(0.5);
    const std::string second = evolve_headless(0.5);
    // Two runs that both stopped at a malformed tree would return equal empty texts, so equality
    // alone would not be enough.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

} // namespace
