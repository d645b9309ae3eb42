// Breeding with its draws taken first and its children built on several
// threads against the straightforward loop (two spins of the wheel, then
// mate, pair after pair): the same children and the same random stream after
// several generations, whatever the number of threads.

#include "evolve/breed.h"
#include "evolve/fitness.h"
#include "evolve/genetic_ops.h"
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "programs/tree_check.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

void straightforward_breed(RandomStream& random, const Population& old, Population* next) {
    for (int i = 1; i < next->params.pop_size; i += 2) {
        const int a = select_parent(random, old);
        const int b = select_parent(random, old);
        mate(random, old, old.lifers[a], old.lifers[b], &next->lifers[i - 1], &next->lifers[i]);
    }
}

struct Lineage {
    PopulationPtr buffers[2];
    RandomStream random;
    int current = 0;

    explicit Lineage(const PopParams& params) {
        buffers[0] = new_population(params);
        buffers[1] = new_population(params);
        random.seed_random(0.5);
        random_population(random, buffers[0].get());
    }
    Population* pop() { return buffers[current].get(); }

    // A cheap fitness that still spreads the weights (the interpreter's part
    // is checked elsewhere), then one generation.
    template <class Breed> void generation(Breed breed) {
        for (int i = 0; i < pop()->params.pop_size; ++i) {
            pop()->lifers[i].fitness = count_nodes(pop()->lifers[i].program) % 17;
        }
        scale_population(pop());
        Population* next = buffers[1 - current].get();
        free_population_programs(next);
        breed(random, *pop(), next);
        current = 1 - current;
    }
};

::testing::AssertionResult same_generation(Lineage& a, Lineage& b) {
    for (int i = 0; i < a.pop()->params.pop_size; ++i) {
        const Lifer& x = a.pop()->lifers[i];
        const Lifer& y = b.pop()->lifers[i];
        std::string why;
        if (!check_tree(y.program, &why)) {
            return ::testing::AssertionFailure() << "lifer " << i << ": " << why;
        }
        if (!trees_equal(x.program, y.program)) {
            return ::testing::AssertionFailure() << "lifer " << i << " differs";
        }
    }
    for (int k = 0; k < 55; ++k) {
        if (a.random.t[k] != b.random.t[k]) {
            return ::testing::AssertionFailure() << "random table differs at " << k;
        }
    }
    if (a.random.p != b.random.p) {
        return ::testing::AssertionFailure() << "random index differs";
    }
    return ::testing::AssertionSuccess();
}

TEST(BreedingExactness, GenerationsMatchTheStraightforwardLoopForAnyThreadCount) {
    PopParams params = default_pop_params();
    params.pop_size = 200;
    params.pmutate = 0.5; // more fresh subtrees, and so more 0.5 coins
    for (int threads : {1, 3, 16}) {
        SCOPED_TRACE(threads);
        Lineage reference(params);
        Lineage parallel(params);
        for (int g = 0; g < 4; ++g) {
            reference.generation(straightforward_breed);
            parallel.generation([threads](RandomStream& r, const Population& o, Population* n) {
                breed_population(r, o, n, threads);
            });
            ASSERT_TRUE(same_generation(reference, parallel)) << "generation " << g;
        }
    }
}

// Weights the binary search of the wheel cannot take (below 0, NaN) fall back
// to the walk; an all-NaN population breeds from its last lifer, as the walk does.
TEST(BreedingExactness, UnorderedWeightsChooseAsTheWalkDoes) {
    PopParams params = default_pop_params();
    params.pop_size = 40;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int lifer;
        double weight;
        double sum;
    };
    const Case cases[] = {
        {"negative weight", 7, -0.75, 12.0},
        {"NaN weight", 3, nan, 15.0},
        {"NaN sum", 0, 0.5, nan},
        {"all zero", -1, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lineage reference(params);
        Lineage parallel(params);
        for (Lineage* l : {&reference, &parallel}) {
            for (int i = 0; i < params.pop_size; ++i) {
                l->pop()->lifers[i].scaled_fitness = c.lifer < 0 ? 0.0 : 0.25 + i % 5 * 0.125;
            }
            if (c.lifer >= 0) {
                l->pop()->lifers[c.lifer].scaled_fitness = c.weight;
            }
            l->pop()->fitness_sum = c.sum;
        }
        straightforward_breed(reference.random, *reference.pop(), reference.buffers[1].get());
        breed_population(parallel.random, *parallel.pop(), parallel.buffers[1].get(), 4);
        reference.current = parallel.current = 1;
        ASSERT_TRUE(same_generation(reference, parallel));
    }
}

} // namespace
