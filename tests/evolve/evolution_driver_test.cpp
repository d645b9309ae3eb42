/*
 * Checks breeding and the driver that breeds, scores, draws and reverts whole generations. A
 * seeded parent generation and an unfilled buffer of the same size go in; the driver writes each
 * new generation into the spare buffer and swaps the two pointers, so the newest is in current and
 * the one before it in other, which is what going back relies on. Results are compared with the
 * same work done one lifer at a time, programs as their written text and pictures pixel by pixel.
 * Since the seeds are fixed, two runs set up alike may differ only through what a test varies.
 */
#include "evolve/evolution_driver.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "evolve_fixtures.h"
#include "interp/cell_picture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Crossing moves and swaps subtrees, growing nothing, so it keeps the words
// of a pair's two programs; "(" and ")" are words too.
std::vector<std::string> words_of_pair(const Tree& first, const Tree& second) {
    // The space between the two texts keeps the last word of one from joining the first word of
    // the other.
    std::istringstream text(one_line(first) + " " + one_line(second));
    std::vector<std::string> words;
    for (std::string word; text >> word;) {
        words.push_back(word);
    }
    // Sorting drops the order but keeps duplicates, so two pairs compare equal only when each word
    // occurs equally often in both, whichever child it ended up in.
    std::sort(words.begin(), words.end());
    return words;
}

// A grown generation with spread-out fitness, the crossing and the fresh
// subtrees both likely.
PopulationPtr parents(int size, double seed) {
    PopParams params = default_pop_params();
    params.pop_size = size;
    params.max_depth = 5;
    params.pcross = 0.5;
    params.pmutate = 0.4;
    PopulationPtr pop(new_population(params));
    RandomStream random;
    random.seed_random(seed);
    random_population(random, pop.get());
    for (int i = 0; i < size; ++i) {
        // 37 leaves 4 modulo 11, so the values run 0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7 and repeat:
        // neighbours differ and some lifers score 0. These are invented scores, not measured ones.
        pop->lifers[i].fitness = (i * 37) % 11;
    }
    // Has to follow the loop, because the scaled values derive from the raw ones set there.
    scale_population(pop.get());
    return pop;
}

// Copies the depth limit and the two breeding rates but leaves the multipliers at their defaults.
// The size should be that of the parent generation, as the tests compare the two index by index.
PopulationPtr empty_like(const Population& pop, int size) {
    PopParams params = default_pop_params();
    params.pop_size = size;
    params.max_depth = pop.params.max_depth;
    params.pcross = pop.params.pcross;
    params.pmutate = pop.params.pmutate;
    return PopulationPtr(new_population(params));
}

TEST(BreedLineage, TellsEachChildsParentsAndTakesNoDraw) {
    // 40 splits into pairs evenly; 41 leaves lifer 40 without a partner, as the pair loop below
    // ends at lifers 38 and 39.
    for (const int size : {40, 41}) {
        PopulationPtr old = parents(size, 0.3141);
        PopulationPtr plain = empty_like(*old, size);
        PopulationPtr traced = empty_like(*old, size);
        RandomStream plain_random;
        plain_random.seed_random(0.577);
        // Copying the seeded stream gives both breedings the same draws, so any difference comes
        // from the extra arguments of the second call.
        RandomStream traced_random = plain_random;
        Lineage lineage;
        breed_population(plain_random, *old, plain.get());
        breed_population(traced_random, *old, traced.get(), 3, &lineage);

        // Equal next fractions show that both streams stand at the same place, so recording the
        // lineage used up no draw.
        EXPECT_EQ(plain_random.random_fraction(), traced_random.random_fraction()) << size;
        ASSERT_EQ(lineage.size(), static_cast<std::size_t>(size));
        int copied = 0;
        int crossed = 0;
        for (int i = 0; i + 1 < size; i += 2) {
            EXPECT_EQ(one_line(plain->lifers[i].program), one_line(traced->lifers[i].program));
            const Parentage& first = lineage[i];
            const Parentage& second = lineage[i + 1];
            for (const Parentage& entry : {first, second}) {
                EXPECT_EQ(entry.origin, LiferOrigin::Bred) << i;
                // Mutation without a crossing is ruled out, so the uncrossed branch below can
                // demand exact copies.
                EXPECT_TRUE(entry.crossed || !entry.mutated)
                    << "a fresh subtree only in a crossing";
                // Fatal, because the indices are used on the old lifers below. Only parent_a is
                // checked for range; parent_b is covered by having to equal the partner's
                // parent_a.
                ASSERT_GE(entry.parent_a, 0);
                ASSERT_LT(entry.parent_a, size);
            }
            EXPECT_EQ(first.parent_a, second.parent_b) << "one pair, one pair of parents";
            EXPECT_EQ(first.parent_b, second.parent_a);
            EXPECT_EQ(first.crossed, second.crossed);
            EXPECT_EQ(first.mutated, second.mutated);
            const Lifer* children = &traced->lifers[i];
            const Lifer& a = old->lifers[first.parent_a];
            const Lifer& b = old->lifers[first.parent_b];
            // An uncrossed pair keeps its order: the first child is a copy of parent_a and the
            // second of parent_b. Pairs that were crossed and mutated are not compared with their
            // parents, since a fresh subtree brings in new words.
            if (!first.crossed) {
                EXPECT_EQ(one_line(children[0].program), one_line(a.program)) << i;
                EXPECT_EQ(one_line(children[1].program), one_line(b.program)) << i;
                ++copied;
            } else if (!first.mutated) {
                EXPECT_EQ(words_of_pair(children[0].program, children[1].program),
                          words_of_pair(a.program, b.program))
                    << "lifers " << i << " and " << i + 1;
                ++crossed;
            }
        }
        // Without these two counts the test would pass even if one of the branches above had never
        // been taken.
        EXPECT_GT(copied, 0);
        EXPECT_GT(crossed, 0);
        if (size % 2) {
            EXPECT_EQ(lineage.back().origin, LiferOrigin::Fresh) << "no pair reaches the last";
            EXPECT_EQ(lineage.back().parent_a, -1);
        }
    }
}

// A lifer's fitness from a measure run of its own, on a fresh turtle.
double measured_fitness(const Tree& program,
                        const FitnessMultipliers& multipliers = default_pop_params().multipliers) {
    // A new TurtleStart for each call keeps position, heading and pen of one program from reaching
    // the next.
    const TurtleResult alone = run_turtle(nullptr, TurtleStart{}, program, RunMode::Measure);
    return evaluate_fitness(alone.counters, multipliers);
}

// Everything one driver needs, set up from fixed seeds so that two instances start out identical.
// Don't copy or move an instance to another place: cell_pointers would still refer to the cells of
// the first one.
struct DriverRun {
    explicit DriverRun(int threads) : driver(random, threads) {
        random.seed_random(0.25);
        current = parents(24, 0.71);
        other = empty_like(*current, 24);
        // Sized once, before the addresses are taken; growing the vector later would leave
        // cell_pointers dangling.
        cells.resize(24);
        for (CellImage& cell : cells) {
            // A fill that differs from a finished picture, so a cell the driver never drew shows
            // up in the pixel comparison.
            fill_cell(&cell, cell_colour(1, 2, 3));
            cell_pointers.push_back(&cell);
        }
    }
    // Null in place of the cell pointers asks for scores without pictures. The result points into
    // this object and must not outlive it.
    Scoring scoring(bool draw) { return {TurtleStart{}, draw ? cell_pointers.data() : nullptr}; }

    // Must stay declared before driver: members are constructed in declaration order, and the
    // driver's constructor takes the stream.
    RandomStream random;
    EvolutionDriver driver;
    PopulationPtr current;
    PopulationPtr other;
    std::vector<CellImage> cells;
    std::vector<CellImage*> cell_pointers;
};

// All lifers but 3 and 17 are retired, so each of the 24 entries has to name one of these two for
// both parents; the same one twice is allowed.
TEST(EvolutionDriver, RetiredLifersAreNoOnesParents) {
    DriverRun run(4);
    std::vector<int> retired;
    for (int i = 0; i < 24; ++i) {
        if (i != 3 && i != 17) {
            retired.push_back(i);
        }
    }
    run.driver.evolve(run.current, run.other, 1, retired, run.scoring(false));
    ASSERT_EQ(run.driver.lineage().size(), 24u);
    for (const Parentage& entry : run.driver.lineage()) {
        EXPECT_TRUE(entry.parent_a == 3 || entry.parent_a == 17) << entry.parent_a;
        EXPECT_TRUE(entry.parent_b == 3 || entry.parent_b == 17) << entry.parent_b;
    }
}

// Evolve Five: each generation scored and scaled, the last one drawn; the
// cells end as a picture and fitness of its lifers made one at a time.
TEST(EvolutionDriver, EvolvesGenerationsAndDrawsTheLast) {
    DriverRun run(4);
    std::vector<const Population*> seen;
    run.driver.evolve(run.current, run.other, 5, {}, run.scoring(true),
                      [&](const Population& generation) {
                          // Only the address is kept, since two buffers serve all five generations
                          // and the contents are overwritten. Whatever concerns a generation's
                          // values has to be checked inside the callback.
                          seen.push_back(&generation);
                          double sum = 0;
                          for (int i = 0; i < generation.params.pop_size; ++i) {
                              sum += generation.lifers[i].scaled_fitness;
                          }
                          EXPECT_DOUBLE_EQ(sum, generation.fitness_sum);
                      });
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.back(), run.current.get());
    EXPECT_EQ(seen[3], run.other.get()) << "the buffers take turns";
    for (int i = 0; i < 24; ++i) {
        const Tree& program = run.current->lifers[i].program;
        // Stops at a malformed tree before it is run and drawn below.
        ASSERT_TRUE(well_formed(program));
        EXPECT_EQ(run.current->lifers[i].fitness, measured_fitness(program)) << i;
        CellImage expected;
        MoveLog log;
        make_cell_picture(TurtleStart{}, program, &log, &expected);
        EXPECT_TRUE(std::equal(std::begin(expected.pixels), std::end(expected.pixels),
                               std::begin(run.cells[i].pixels)))
            << "cell " << i;
    }
}

// Both runs have the same seeds, parents and retired lifers, so a difference can only come from
// using one thread or six. It fails if the draws or the scores come to depend on the order in
// which threads finish.
TEST(EvolutionDriver, RepeatsWhateverTheNumberOfThreads) {
    DriverRun one(1);
    DriverRun many(6);
    for (DriverRun* run : {&one, &many}) {
        run->driver.evolve(run->current, run->other, 3, std::vector<int>{0, 5},
                           run->scoring(false));
    }
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(one_line(one.current->lifers[i].program),
                  one_line(many.current->lifers[i].program));
        EXPECT_EQ(one.current->lifers[i].fitness, many.current->lifers[i].fitness);
        EXPECT_EQ(one.driver.lineage()[i].parent_a, many.driver.lineage()[i].parent_a);
    }
}

TEST(EvolutionDriver, ScoringLeavesEveryGenerationsTextsAndChangesNothingElse) {
    DriverRun plain(3);
    DriverRun with_texts(3);
    plain.driver.evolve(plain.current, plain.other, 3, {}, plain.scoring(true));
    ProgramTexts texts;
    // The texts are the one difference between the two runs' scoring. They are declared outside it
    // because the driver fills them through this pointer until evolve returns.
    Scoring scoring = with_texts.scoring(true);
    scoring.texts = &texts;
    int generations = 0;
    with_texts.driver.evolve(with_texts.current, with_texts.other, 3, {}, scoring,
                             [&](const Population& generation) {
                                 ++generations;
                                 // A fatal failure inside the lambda leaves only the lambda; the
                                 // driver then carries on with the next generation.
                                 ASSERT_EQ(texts.size(), 24u);
                                 for (int i = 0; i < 24; ++i) {
                                     ASSERT_NE(texts[i], nullptr) << i;
                                     EXPECT_EQ(*texts[i], one_line(generation.lifers[i].program))
                                         << "generation " << generations << ", lifer " << i;
                                 }
                             });
    // Shows that the callback ran for each generation; otherwise its checks could have been
    // skipped unnoticed.
    EXPECT_EQ(generations, 3);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(one_line(plain.current->lifers[i].program),
                  one_line(with_texts.current->lifers[i].program));
        EXPECT_EQ(plain.current->lifers[i].fitness, with_texts.current->lifers[i].fitness);
        EXPECT_TRUE(std::equal(std::begin(plain.cells[i].pixels), std::end(plain.cells[i].pixels),
                               std::begin(with_texts.cells[i].pixels)))
            << "cell " << i;
    }
    EXPECT_EQ(plain.random.random_fraction(), with_texts.random.random_fraction());
}

// The weights are the population's own, so a session scores by its settings.
TEST(EvolutionDriver, ScoresWithThePopulationsMultipliers) {
    const FitnessMultipliers cases[] = {
        {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, {0.25, 0.5, 1, 0.75, 0, 0.125}};
    for (const FitnessMultipliers& multipliers : cases) {
        DriverRun run(3);
        // The weights are set on the population alone and never handed to the driver, so matching
        // scores mean that it read them from there.
        run.current->params.multipliers = multipliers;
        run.driver.score(run.current.get(), run.scoring(false));
        // Guards against a case that proves nothing: at least one lifer must score differently
        // than under the default weights, or a driver using the defaults would pass too.
        bool unlike_defaults = false;
        for (int i = 0; i < 24; ++i) {
            const Lifer& lifer = run.current->lifers[i];
            EXPECT_EQ(lifer.fitness, measured_fitness(lifer.program, multipliers)) << i;
            unlike_defaults |= lifer.fitness != measured_fitness(lifer.program);
        }
        EXPECT_TRUE(unlike_defaults) << multipliers.fwdmult << " " << multipliers.repmult;
    }
}

TEST(EvolutionDriver, RevertShowsTheGenerationBeforeScoredAfresh) {
    DriverRun run(2);
    EXPECT_FALSE(EvolutionDriver::can_revert(*run.other)) << "nothing bred yet";
    std::vector<std::string> before;
    for (int i = 0; i < 24; ++i) {
        before.push_back(one_line(run.current->lifers[i].program));
    }
    // Remembers the buffer and not just its contents, to show that going back swaps the pointers
    // again.
    Population* first = run.current.get();
    run.driver.evolve(run.current, run.other, 1, {}, run.scoring(false));
    ASSERT_TRUE(EvolutionDriver::can_revert(*run.other));
    // The retired index belongs to the generation being left, which ends up in other; its lifer 2
    // is the one found with fitness 0 at the end.
    run.driver.revert(run.current, run.other, std::vector<int>{2}, run.scoring(true));
    ASSERT_EQ(run.current.get(), first);
    for (int i = 0; i < 24; ++i) {
        const Lifer& lifer = run.current->lifers[i];
        EXPECT_EQ(one_line(lifer.program), before[i]);
        // The parents began with invented scores, 4 for lifer 1 for example, so agreement with a
        // measure run shows that they were not simply kept.
        EXPECT_EQ(lifer.fitness, measured_fitness(lifer.program)) << "measured anew, lifer " << i;
    }
    EXPECT_EQ(run.other->lifers[2].fitness, 0.0) << "retired before going back";
}

} // namespace
