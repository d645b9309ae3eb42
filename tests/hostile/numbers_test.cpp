// Numbers typed into the settings dialog: whatever they are, a population is
// grown only when its programs fit in memory; otherwise the user is told which
// settings to lower, instead of the process ending in "fatal - out of memory".

#include "evolve/grow.h"
#include "evolve/growth_limit.h"
#include "evolve/random.h"
#include "evolve/settings.h"
#include "tests/hostile/hostile_support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TypedSettings {
    const char* name;
    const char* turtles;
    const char* children;
    const char* depth;
    float pfnode;
    bool refused;
};

PopParams params_of(const TypedSettings& typed) {
    PopSettings settings = default_pop_settings();
    settings.turtles = typed.turtles;
    settings.children = typed.children;
    settings.depth = typed.depth;
    settings.pfnode = typed.pfnode;
    return pop_params_from(settings);
}

// A failing row is named, not dumped as bytes.
void PrintTo(const TypedSettings& row, std::ostream* os) {
    *os << row.name;
}

class TypedNumbers : public ::testing::TestWithParam<TypedSettings> {};

TEST_P(TypedNumbers, GrowOnlyWhatFits) {
    const std::string problem = grown_size_problem(params_of(GetParam()));
    if (GetParam().refused) {
        EXPECT_EQ(problem, "These settings would grow programs of more than 5 million nodes in "
                           "all. Lower Max Children, Max Depth, FuncNode or # Turtles.");
    } else {
        EXPECT_EQ(problem, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TypedNumbers,
    ::testing::Values(TypedSettings{"Defaults", "48", "4", "9", 0.75f, false},
                      TypedSettings{"MostTurtles", "99999999999", "4", "9", 0.75f, false},
                      TypedSettings{"ThirtyChildren", "48", "30", "9", 0.75f, true},
                      TypedSettings{"MostChildren", "48", "99999999999", "9", 0.75f, true},
                      TypedSettings{"MostChildrenShallow", "48", "63", "3", 0.75f, false},
                      TypedSettings{"MostChildrenNoFunctions", "48", "63", "1000", 0.0f, false},
                      TypedSettings{"DeepestDepth", "48", "4", "99999999999", 0.75f, true},
                      TypedSettings{"ManyTurtlesDeeper", "10000", "4", "14", 0.75f, true},
                      TypedSettings{"NegativeEverything", "-99999999999", "-5", "-7", 0.75f,
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// The estimate that decides is the size growing really makes, give or take
// the luck of the draws.
TEST(GrowthEstimate, MatchesWhatGrowingMakes) {
    for (const TypedSettings& typed : {TypedSettings{"", "48", "4", "9", 0.75f, false},
                                       TypedSettings{"", "48", "8", "7", 0.75f, false},
                                       TypedSettings{"", "48", "63", "3", 0.9f, false}}) {
        const PopParams params = params_of(typed);
        PopulationPtr pop = held_population(params.pop_size);
        pop->params.max_depth = params.max_depth;
        pop->params.max_child = params.max_child;
        pop->params.pfnode = params.pfnode;
        pop->params.pcolor = params.pcolor;
        RandomStream random;
        random.seed_random(0.25);
        random_population(random, pop.get());
        double grown = 0;
        for (int i = 0; i < pop->params.pop_size; ++i) {
            grown += count_nodes(pop->lifers[i].program);
        }
        const double expected = expected_grown_nodes(params);
        EXPECT_GT(grown, expected / 2) << typed.children << " children, depth " << typed.depth;
        EXPECT_LT(grown, expected * 2) << typed.children << " children, depth " << typed.depth;
    }
}

} // namespace
