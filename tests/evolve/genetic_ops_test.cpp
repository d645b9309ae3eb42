/*
 * Checks crossover, mate and mutate_program, which cut and join program trees at points chosen by
 * a random stream. Table tests script each fraction and compare both the resulting trees and the
 * number of draws, so a changed draw order fails even where the trees still look plausible. Seeded
 * tests then run many random trees and check that they stay well formed. mate copies its parents,
 * may grow a fresh tree and hands the copies to crossover, so its tables repeat crossover's draws
 * after its own.
 */
#include "evolve/genetic_ops.h"
#include "evolve/settings.h"
#include "evolve_fixtures.h"
#include "programs/ops.h"
#include "tests/support/random_tree.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// One crossover with its scripted draws. The length of fractions is also the expected number of
// draws, so a row must not list spare values.
struct CrossCase {
    const char* name;
    const char* a;
    const char* b;
    const char* fresh; // null: plain swap
    std::vector<double> fractions;
    const char* expected_a;
    const char* expected_b;
};

// pfnode 0.75 throughout: a coin of 0.9 chooses among all nodes, 0.5 among
// function nodes.
TEST(Crossover, DrawsInOrderAndMovesTheChosenSubtrees) {
    // A point is an index into the tree in written order, starting with 0 at the root. In the row
    // with one range draw per tree, 0.5 of 5 nodes gives index 2, the REPEAT_2 with its child, and
    // 0.9 of 3 nodes gives index 2, RED_1. A choice among one candidate takes no draw, which is
    // why two single terminals need just the coin.
    const CrossCase cases[] = {
        {"two single terminals swap roots (function coin)",
         "(FWD_1 )",
         "(RED_2 )",
         nullptr,
         {0.5},
         "(RED_2 )",
         "(FWD_1 )"},
        {"two single terminals swap roots (all-nodes coin)",
         "(FWD_1 )",
         "(RED_2 )",
         nullptr,
         {0.9},
         "(RED_2 )",
         "(FWD_1 )"},
        {"all nodes: one range draw per tree",
         "(BLOCK (FWD_1 ) (REPEAT_2 (RIGHT_90 ) ) (PEN_UP ) )",
         "(IF_PEN_UP (LEFT_1 ) (RED_1 ) )",
         nullptr,
         {0.9, 0.5, 0.9},
         "(BLOCK (FWD_1 ) (RED_1 ) (PEN_UP ) )",
         "(IF_PEN_UP (LEFT_1 ) (REPEAT_2 (RIGHT_90 ) ) )"},
        {"function nodes: a lone function node is chosen without a draw",
         "(BLOCK (FWD_1 ) (REPEAT_2 (RIGHT_90 ) ) )",
         "(IF_PEN_UP (LEFT_1 ) (RED_1 ) )",
         nullptr,
         {0.5, 0.0},
         "(IF_PEN_UP (LEFT_1 ) (RED_1 ) )",
         "(BLOCK (FWD_1 ) (REPEAT_2 (RIGHT_90 ) ) )"},
        {"function coin on a single terminal uses the terminal",
         "(FWD_1 )",
         "(BLOCK (LEFT_1 ) (REPEAT_2 (RIGHT_90 ) ) )",
         nullptr,
         {0.5, 0.9},
         "(REPEAT_2 (RIGHT_90 ) )",
         "(BLOCK (LEFT_1 ) (FWD_1 ) )"},
        {"fresh, coin true: a's point goes to b, fresh to a",
         "(BLOCK (FWD_1 ) (PEN_UP ) )",
         "(REPEAT_2 (LEFT_1 ) (RED_1 ) )",
         "(BLU_64 )",
         {0.9, 0.5, 0.9, 0.5},
         "(BLOCK (BLU_64 ) (PEN_UP ) )",
         "(REPEAT_2 (LEFT_1 ) (FWD_1 ) )"},
        {"fresh, coin false: b's point goes to a, fresh to b",
         "(BLOCK (FWD_1 ) (PEN_UP ) )",
         "(REPEAT_2 (LEFT_1 ) (RED_1 ) )",
         "(BLU_64 )",
         {0.9, 0.5, 0.9, 0.7},
         "(BLOCK (RED_1 ) (PEN_UP ) )",
         "(REPEAT_2 (LEFT_1 ) (BLU_64 ) )"},
        {"fresh replacing a root",
         "(FWD_1 )",
         "(REPEAT_2 (LEFT_1 ) (RED_1 ) )",
         "(GRN_8 )",
         {0.9, 0.9, 0.1},
         "(GRN_8 )",
         "(REPEAT_2 (LEFT_1 ) (FWD_1 ) )"},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.name);
        RandomStream stream = scripted_stream(c.fractions);
        Lifer a;
        Lifer b;
        a.program = parse(c.a);
        b.program = parse(c.b);
        // An empty Tree asks for the plain swap. With a fresh tree one chosen subtree moves
        // across, the other is dropped and the fresh one fills the remaining gap.
        crossover(stream, &a.program, &b.program, c.fresh ? parse(c.fresh) : Tree(), 0.75);
        EXPECT_EQ(stream.p, static_cast<int>(c.fractions.size()));
        EXPECT_TRUE(well_formed(a.program));
        EXPECT_TRUE(well_formed(b.program));
        EXPECT_TRUE(same_tree(a.program, c.expected_a));
        EXPECT_TRUE(same_tree(b.program, c.expected_b));
    }
}

TEST(Crossover, SwappingRootsSwapsTheWholeTrees) {
    RandomStream stream = scripted_stream({0.5});
    Lifer a;
    Lifer b;
    a.program = parse("(FWD_1 )");
    b.program = parse("(RED_2 )");
    // Copies must be taken before the call, since crossover changes both programs in place.
    const Tree original_a = a.program;
    const Tree original_b = b.program;
    crossover(stream, &a.program, &b.program, Tree(), 0.75);
    EXPECT_TRUE(trees_equal(a.program, original_b));
    EXPECT_TRUE(trees_equal(b.program, original_a));
}

// Shapes and draws use separate generators with fixed seeds, so a failing round number can be
// reproduced.
TEST(Crossover, RandomTreesStayWellFormedAndKeepTheirNodes) {
    std::mt19937 shapes(7);
    RandomStream stream;
    stream.seed_random(0.125);
    for (int round = 0; round < 300; ++round) {
        Lifer a;
        Lifer b;
        a.program = random_tree(shapes);
        b.program = random_tree(shapes);
        const int nodes = count_nodes(a.program) + count_nodes(b.program);
        const bool with_fresh = round % 3 == 0;
        crossover(stream, &a.program, &b.program, with_fresh ? random_tree(shapes) : Tree(), 0.6);
        ASSERT_TRUE(well_formed(a.program)) << "round " << round;
        ASSERT_TRUE(well_formed(b.program)) << "round " << round;
        // A plain swap only moves nodes, so their total is constant. With a fresh tree one subtree
        // is lost and another added, and the total may go either way.
        if (!with_fresh) {
            EXPECT_EQ(count_nodes(a.program) + count_nodes(b.program), nodes) << "round " << round;
        }
    }
}

// Parents BLOCK(FWD_1, PEN_UP) and REPEAT_2(LEFT_1, RED_1), destinations in
// a second population; pfnode 0.75, pcolor 0.1.
struct MateCase {
    const char* name;
    int max_depth;
    double pcross;
    double pmutate;
    std::vector<double> fractions;
    const char* expected_first;
    const char* expected_second;
};

// The order is crossover coin, pmutate coin, draws for the fresh tree, then crossover's own. With
// depth 3 the fresh tree gets depth 3 / 2 = 1: 0.1 passes the colour coin and 0.999 picks BLU_64.
// With depth 1 the half is 0, so nothing is grown and no draw is spent on it, though the pmutate
// coin was already taken.
TEST(Mate, DrawsInOrderAndGivesTheChildOfBFirst) {
    const MateCase cases[] = {
        {"pcross 0: one coin, plain copies",
         9,
         0.0,
         1.0,
         {0.3},
         "(REPEAT_2 (LEFT_1 ) (RED_1 ) )",
         "(BLOCK (FWD_1 ) (PEN_UP ) )"},
        {"pcross 0 crosses only on a fraction of exactly 0",
         9,
         0.0,
         0.0,
         {0.0, 0.5, 0.9, 0.5, 0.9},
         "(REPEAT_2 (LEFT_1 ) (FWD_1 ) )",
         "(BLOCK (RED_1 ) (PEN_UP ) )"},
        {"crossing without fresh: pmutate coin, pfnode coin, two ranges",
         9,
         0.8,
         0.2,
         {0.5, 0.7, 0.9, 0.5, 0.9},
         "(REPEAT_2 (LEFT_1 ) (FWD_1 ) )",
         "(BLOCK (RED_1 ) (PEN_UP ) )"},
        {"fresh grown to half the depth, before the pfnode coin, then the 0.5 coin",
         3,
         0.8,
         0.2,
         {0.5, 0.1, 0.1, 0.999, 0.9, 0.5, 0.9, 0.3},
         "(REPEAT_2 (LEFT_1 ) (FWD_1 ) )",
         "(BLOCK (BLU_64 ) (PEN_UP ) )"},
        {"depth 1 grows no fresh tree and crosses plainly",
         1,
         0.8,
         0.2,
         {0.5, 0.1, 0.9, 0.5, 0.9},
         "(REPEAT_2 (LEFT_1 ) (FWD_1 ) )",
         "(BLOCK (RED_1 ) (PEN_UP ) )"},
    };
    for (const MateCase& c : cases) {
        SCOPED_TRACE(c.name);
        PopParams params = default_pop_params();
        params.pop_size = 8;
        params.max_depth = c.max_depth;
        params.pcross = c.pcross;
        params.pmutate = c.pmutate;
        params.pfnode = 0.75;
        params.pcolor = 0.1;
        PopulationPtr parents = new_population(params);
        PopulationPtr children = new_population(params);
        parents->lifers[0].program = parse("(BLOCK (FWD_1 ) (PEN_UP ) )");
        parents->lifers[1].program = parse("(REPEAT_2 (LEFT_1 ) (RED_1 ) )");
        children->lifers[2].program = parse("(PEN_DOWN )"); // replaced and freed
        // A score on the destination shows below that mate does not touch fitness.
        children->lifers[2].fitness = 4.0;
        Lifer* first = &children->lifers[2];
        Lifer* second = &children->lifers[3];

        RandomStream stream = scripted_stream(c.fractions);
        // The destinations lie in another population, so the check on the parents further down
        // proves that crossover worked on copies.
        mate(stream, *parents, parents->lifers[0], parents->lifers[1], first, second);

        EXPECT_EQ(stream.p, static_cast<int>(c.fractions.size()));
        EXPECT_TRUE(well_formed(first->program));
        EXPECT_TRUE(well_formed(second->program));
        EXPECT_TRUE(same_tree(first->program, c.expected_first));
        EXPECT_TRUE(same_tree(second->program, c.expected_second));
        // Parents must survive unchanged because the same lifer can be selected again for a later
        // pair.
        EXPECT_TRUE(same_tree(parents->lifers[0].program, "(BLOCK (FWD_1 ) (PEN_UP ) )"));
        EXPECT_TRUE(same_tree(parents->lifers[1].program, "(REPEAT_2 (LEFT_1 ) (RED_1 ) )"));
        EXPECT_EQ(first->fitness, 4.0);
    }
}

// Half of depth 1 leaves no room for a fresh tree, and a single terminal offers just its root as a
// point. Every pair therefore ends in a full swap, whatever the stream yields.
TEST(Mate, SingleTerminalParentsGiveChildrenEqualToTheirParents) {
    PopParams params = default_pop_params();
    params.pop_size = 8;
    params.max_depth = 1;
    params.pcross = slider_value(100);
    PopulationPtr pop = new_population(params);
    pop->lifers[0].program = parse("(FWD_1 )");
    pop->lifers[1].program = parse("(RED_2 )");
    RandomStream stream;
    stream.seed_random(0.5);
    for (int pair = 0; pair < 20; ++pair) {
        // The same two destinations are used in every round, so each call also replaces the
        // children of the one before.
        mate(stream, *pop, pop->lifers[0], pop->lifers[1], &pop->lifers[4], &pop->lifers[5]);
        // The roots swap: the holder of b's copy now holds a's.
        EXPECT_TRUE(same_tree(pop->lifers[4].program, "(FWD_1 )"));
        EXPECT_TRUE(same_tree(pop->lifers[5].program, "(RED_2 )"));
    }
}

TEST(Mate, ALiferMatedWithItselfGivesTwoSeparateTrees) {
    PopParams params = default_pop_params();
    params.pop_size = 8;
    params.pcross = 1.0;
    params.pmutate = 0.5;
    PopulationPtr pop = new_population(params);
    std::mt19937 shapes(11);
    RandomStream stream;
    stream.seed_random(0.3);
    for (int round = 0; round < 100; ++round) {
        pop->lifers[0].program = random_tree(shapes);
        mate(stream, *pop, pop->lifers[0], pop->lifers[0], &pop->lifers[1], &pop->lifers[2]);
        ASSERT_TRUE(well_formed(pop->lifers[1].program));
        ASSERT_TRUE(well_formed(pop->lifers[2].program));
        ASSERT_TRUE(well_formed(pop->lifers[0].program));
    }
}

// Here result is the return value: 1 when a subtree was replaced, 0 when the depth allowed no
// growth and the program stayed as it was.
struct MutateCase {
    const char* name;
    const char* program;
    int depth;
    std::vector<double> fractions;
    int result;
    const char* expected;
};

// max_child 4, pfnode 0.75, pcolor 0.1.
TEST(MutateProgram, GrowsFirstThenChoosesThePoint) {
    const MutateCase cases[] = {
        {"depth 0 draws nothing and changes nothing",
         "(BLOCK (FWD_1 ) (PEN_UP ) )",
         0,
         {},
         0,
         "(BLOCK (FWD_1 ) (PEN_UP ) )"},
        {"negative depth likewise", "(FWD_1 )", -4, {}, 0, "(FWD_1 )"},
        {"all nodes: the fresh tree replaces the chosen leaf",
         "(BLOCK (FWD_1 ) (PEN_UP ) )",
         1,
         {0.5, 0.99, 0.9, 0.9},
         1,
         "(BLOCK (FWD_1 ) (LEFT_90 ) )"},
        {"function nodes: the lone function node is the root",
         "(BLOCK (FWD_1 ) (PEN_UP ) )",
         1,
         {0.5, 0.99, 0.5},
         1,
         "(LEFT_90 )"},
        {"function coin on a single terminal replaces it",
         "(FWD_1 )",
         1,
         {0.05, 0.0, 0.5},
         1,
         "(RED_1 )"},
        {"a grown function tree",
         "(BLOCK (FWD_1 ) (PEN_UP ) )",
         2,
         {0.5, 0.95, 0.9, 0.0},
         1,
         "(REPEAT_100 )"},
    };
    for (const MutateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Lifer lifer;
        lifer.program = parse(c.program);
        lifer.fitness = 2.5;
        RandomStream stream = scripted_stream(c.fractions);
        EXPECT_EQ(mutate_program(stream, &lifer.program, c.depth, 4, 0.75, 0.1), c.result);
        EXPECT_EQ(stream.p, static_cast<int>(c.fractions.size()));
        EXPECT_TRUE(well_formed(lifer.program));
        EXPECT_TRUE(same_tree(lifer.program, c.expected));
        EXPECT_EQ(lifer.fitness, 2.5);
    }
}

TEST(MutateProgram, RandomProgramsStayWellFormed) {
    std::mt19937 shapes(3);
    RandomStream stream;
    stream.seed_random(0.625);
    Lifer lifer;
    lifer.program = random_tree(shapes);
    for (int round = 0; round < 300; ++round) {
        // Mutations pile up on one tree for 20 rounds before a new one is put in, so both new and
        // much altered trees are covered. The depth runs from 1 to 5 and never reaches 0, so the
        // result must be 1.
        if (round % 20 == 0) {
            lifer.program = random_tree(shapes);
        }
        ASSERT_EQ(mutate_program(stream, &lifer.program, 1 + round % 5, 4, 0.75, 0.1), 1);
        ASSERT_TRUE(well_formed(lifer.program)) << "round " << round;
    }
}

// A malformed tree stops a Debug build (the sanitizer build is one)
// where the operation leaves the tree.
TEST(GeneticOpsDeathTest, DebugBuildsStopWhereATreeLeavesMalformed) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is built into Debug builds only";
#endif
    // In this style the child process runs the test again from its start instead of continuing
    // from a fork, so the setup below must give the same state each time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Lifer a;
    Lifer b;
    a.program = parse("(BLOCK (FWD_1 ) (PEN_UP ) )");
    b.program = parse("(RED_2 )");
    // Node 2 is the PEN_UP leaf. Marking it as a function contradicts its code, which is the fault
    // the check has to report.
    a.program.set_code(2, FUNCTION, PEN_UP);
    // The coin of 0.9 chooses among all nodes and 0.0 picks the root of a; b has a single node and
    // needs no draw. The damaged leaf thus moves into b along with its whole tree.
    RandomStream swap_roots = scripted_stream({0.9, 0.0});
    EXPECT_DEATH(crossover(swap_roots, &a.program, &b.program, Tree(), 0.75),
                 "malformed tree: .*terminal code with kind 1");

    Lifer lifer;
    lifer.program = parse("(BLOCK (FWD_1 ) (PEN_UP ) )");
    lifer.program.set_code(2, FUNCTION, PEN_UP);
    // After LEFT_90 is grown, 0.5 of 3 nodes gives index 1, FWD_1. Replacing index 2 instead would
    // remove the damaged leaf and leave nothing to detect.
    RandomStream replace_first_leaf = scripted_stream({0.5, 0.99, 0.9, 0.5});
    EXPECT_DEATH(mutate_program(replace_first_leaf, &lifer.program, 1, 4, 0.75, 0.1),
                 "malformed tree: .*terminal code with kind 1");
}

} // namespace
