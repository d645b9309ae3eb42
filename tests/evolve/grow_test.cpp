/*
 * Checks grow_tree on scripted and seeded streams, then random_population, which fills a
 * population with it. The scripted rows pin down which draw decides what. The seeded test has no
 * expected trees, so group_fault walks each result and tests the number of children that every
 * kind of node may have. The population tests replay the same stream through direct calls to
 * grow_tree and expect identical trees.
 */
#include "evolve/grow.h"
#include "evolve/settings.h"
#include "evolve_fixtures.h"
#include "programs/ops.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One growth with its scripted draws; max_child and pcolor vary by row because they decide whether
// a draw happens at all.
struct GrowCase {
    const char* name;
    int depth;
    int max_child;
    double pcolor;
    std::vector<double> fractions;
    const char* expected; // null: no tree
};

// pfnode 0.75 throughout. Each row lists the draws in the order they must be made.
TEST(GrowTree, DrawsInOrder) {
    const GrowCase cases[] = {
        {"depth 0 grows nothing", 0, 4, 0.1, {}, nullptr},
        {"negative depth grows nothing", -3, 4, 0.1, {}, nullptr},
        {"depth 1: colour coin, code", 1, 4, 0.1, {0.5, 0.0}, "(PEN_UP )"},
        {"depth 1 colour terminal", 1, 4, 0.1, {0.1, 0.999}, "(BLU_64 )"},
        {"sure colour coin draws only the code", 1, 4, 1.0, {0.0}, "(RED_1 )"},
        {"kind coin false gives a terminal", 2, 4, 0.1, {0.8, 0.5, 0.99}, "(LEFT_90 )"},
        {"list function: code, count, then each child whole",
         2,
         4,
         0.1,
         {0.5, 0.05, 0.5, 0.05, 0.0, 0.5, 0.99, 0.1, 0.999},
         "(BLOCK (RED_1 ) (LEFT_90 ) (BLU_64 ) )"},
        {"max_child below 2 gives two children without a count draw",
         2,
         1,
         0.1,
         {0.5, 0.5, 0.5, 0.22, 0.5, 0.26},
         "(REPEAT_3 (FWD_5 ) (FWD_10 ) )"},
        {"conditional: two children, no count draw",
         2,
         4,
         0.1,
         {0.5, 0.15, 0.5, 0.0, 0.5, 0.06},
         "(IF_PEN_UP (PEN_UP ) (PEN_DOWN ) )"},
        {"large repeat: no children", 2, 4, 0.1, {0.5, 0.95}, "(REPEAT_100 )"},
        {"nested: inner node grown before its sibling",
         3,
         2,
         0.1,
         {0.0, 0.0, 0.5, 0.25, 0.5, 0.0, 0.5, 0.06, 0.8, 0.5, 0.38},
         "(BLOCK (IF_PEN_DOWN (PEN_UP ) (PEN_DOWN ) ) (RIGHT_1 ) )"},
    };
    for (const GrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        RandomStream stream = scripted_stream(c.fractions);
        Tree grown = grow_tree(stream, c.depth, c.max_child, 0.75, c.pcolor);
        EXPECT_EQ(stream.p, static_cast<int>(c.fractions.size()));
        if (!c.expected) {
            // An empty tree has no root to compare, so the row ends here once its draw count is
            // checked.
            EXPECT_FALSE(grown);
            continue;
        }
        EXPECT_TRUE(same_tree(grown, c.expected));
        EXPECT_TRUE(well_formed(grown));
    }
}

// Every node against the five groups; the first fault found, or empty.
std::string group_fault(const Tree& tree, int at, int max_child, double pcolor) {
    const int op = tree[at].op;
    const int n = tree[at].children;
    if (tree[at].kind == TERMINAL) {
        // The test relies on the colour codes lying in one unbroken run from RED_1 to BLU_64.
        const bool colour = op >= RED_1 && op <= BLU_64;
        // Only a pcolor at either end settles the coin in advance; for values between, both kinds
        // of terminal are acceptable.
        if ((pcolor >= 1.0 && !colour) || (pcolor <= 0.0 && colour)) {
            return std::string("terminal ") + op_name(op) + " against the colour coin";
        }
        return "";
    }
    const bool large = op == REPEAT_50 || op == REPEAT_100;
    const bool conditional = op == IF_PEN_UP || op == IF_PEN_DOWN;
    // The upper bound never falls below 2, so a max_child of 0 or 1 means exactly two children for
    // a list function.
    const int most = std::max(2, max_child);
    if ((large && n != 0) || (conditional && n != 2) ||
        (!large && !conditional && (n < 2 || n > most))) {
        return std::string(op_name(op)) + " with " + std::to_string(n) + " children";
    }
    // Children are found by stepping over whole subtrees until the end of this node's own range.
    for (int c = Tree::first_child(at); c < tree.end(at); c = tree.next_sibling(c)) {
        std::string fault = group_fault(tree, c, max_child, pcolor);
        if (!fault.empty()) {
            return fault;
        }
    }
    return "";
}

struct ShapeCase {
    int depth;
    int max_child;
    double pfnode;
    double pcolor;
};

// The limits include max_child values below 2, a pfnode of 1.0 and both settled colour coins. All
// shapes share one stream, so a change in the draws of one alters the trees of those after it.
TEST(GrowTree, TreesKeepToTheirGroupsAndDepth) {
    const ShapeCase cases[] = {
        {6, 0, 0.75, 0.1}, {6, 1, 0.9, 0.0},  {6, 2, 1.0, 1.0},
        {5, 6, 0.75, 0.5}, {9, 4, 0.75, 0.1}, {3, 63, 1.0, 0.1},
    };
    RandomStream stream;
    stream.seed_random(0.25);
    for (const ShapeCase& c : cases) {
        for (int tree = 0; tree < 40; ++tree) {
            Tree grown = grow_tree(stream, c.depth, c.max_child, c.pfnode, c.pcolor);
            ASSERT_TRUE(well_formed(grown));
            EXPECT_LE(tree_depth(grown), c.depth);
            EXPECT_EQ(group_fault(grown, 0, c.max_child, c.pcolor), "")
                << "max_child " << c.max_child << ": " << one_line(grown);
        }
    }
}

TEST(RandomPopulation, GrowsLiferByLiferAndLinksEveryRoot) {
    PopParams params = default_pop_params();
    params.max_depth = 4;
    PopulationPtr pop = new_population(params);
    pop->lifers[5].fitness = 3.0;
    RandomStream stream;
    stream.seed_random(0.75);
    // The copy must be made after seeding and before the first draw, so that both streams yield
    // the same fractions.
    RandomStream replay = stream;
    random_population(stream, pop.get());
    for (int i = 0; i < pop->params.pop_size; ++i) {
        const Lifer& lifer = pop->lifers[i];
        ASSERT_TRUE(well_formed(lifer.program)) << "lifer " << i;
        // Growing lifer by lifer from the copy gives equal trees only if random_population works
        // in index order and draws nothing in between.
        Tree expected(
            grow_tree(replay, params.max_depth, params.max_child, params.pfnode, params.pcolor));
        EXPECT_TRUE(trees_equal(lifer.program, expected)) << "lifer " << i;
    }
    EXPECT_EQ(pop->lifers[5].fitness, 3.0);
    // Equal next draws show that both streams stopped at the same point, so no extra draw followed
    // the last lifer.
    EXPECT_EQ(stream.random_fraction(), replay.random_fraction());
}

TEST(RandomPopulation, DepthOneGivesSingleTerminals) {
    PopParams params = default_pop_params();
    params.max_depth = 1;
    PopulationPtr pop = new_population(params);
    RandomStream stream;
    stream.seed_random(0.5);
    random_population(stream, pop.get());
    for (int i = 0; i < pop->params.pop_size; ++i) {
        EXPECT_EQ(count_nodes(pop->lifers[i].program), 1) << i;
    }
}

} // namespace
