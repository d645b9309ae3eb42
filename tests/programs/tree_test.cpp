/*
 * Tests trees stored as one array in prefix order, where each node's span gives the index of its
 * next sibling. Most tests edit, count or select in a small five-node tree and compare the result
 * with a written shape or an index. Random trees are also turned into linked nodes and walked with
 * pointers, as an independent check on the index arithmetic. The rest covers extreme depth and
 * width, the builder, and what happens when no memory can be had for nodes.
 */
#include "evolve/grow.h"
#include "evolve/random.h"
#include "programs/ops.h"
#include "programs/reader.h"
#include "programs/tree.h"
#include "programs/tree_check.h"
#include "tests/support/random_tree.h"
#include "tests/support/tree_builder.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// BLOCK(FWD_1, REPEAT_2(RIGHT_90), PEN_UP): prefix order BLOCK, FWD_1,
// REPEAT_2, RIGHT_90, PEN_UP.
Tree sample_tree() {
    return tree(BLOCK, {tree(FWD_1), tree(REPEAT_2, {tree(RIGHT_90)}), tree(PEN_UP)});
}

std::vector<int> ops_of(const Tree& t) {
    std::vector<int> ops;
    for (const TreeNode& node : t.nodes()) {
        ops.push_back(node.op);
    }
    return ops;
}

// The same tree as linked nodes, each knowing where it lies in the Tree, for
// walks written the way a pointer tree is walked.
struct Linked {
    int index;
    int kind;
    std::vector<std::unique_ptr<Linked>> children; // null for an empty slot
};

// Recurses once per level, so it suits the small random trees but not the very deep chain tested
// further down.
std::unique_ptr<Linked> link(const Tree& t, int at) {
    if (t[at].kind == EMPTY_SLOT) {
        return nullptr;
    }
    // Linked has no constructor, so it is built with braces first and then moved into the
    // allocation.
    auto node = std::make_unique<Linked>(Linked{at, t[at].kind, {}});
    // For a leaf the first child index already equals the end of its span, so the loop does not
    // run. In the sample tree the root's children are found at 1, 2 and 4, with 5 as the end.
    for (int c = Tree::first_child(at); c < t.end(at); c = t.next_sibling(c)) {
        node->children.push_back(link(t, c));
    }
    return node;
}

// A pre-order walk with a stack that skips empty slots and stops at the nth
// counted node, ending on the last node it visited.
int linked_nth(const Linked* root, int n, bool functions_only) {
    std::vector<const Linked*> pending{root};
    int counter = 0;
    int last = -1;
    while (!pending.empty()) {
        const Linked* node = pending.back();
        pending.pop_back();
        last = node->index;
        // The count goes up only for nodes that qualify, and a zero or negative n stops at the
        // first of them. If too few qualify, the walk runs out and the answer is the last node
        // visited of any kind: asking the sample tree for function 2 gives PEN_UP at index 4.
        if ((!functions_only || node->kind == FUNCTION) && ++counter > n) {
            return last;
        }
        // Children are pushed right to left so that the leftmost is popped first, which keeps the
        // walk in pre-order.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            if (*child) {
                pending.push_back(child->get());
            }
        }
    }
    return last;
}

// A leaf has depth 1, and an empty slot adds no level.
int linked_depth(const Linked* node) {
    int deepest = 0;
    for (const auto& child : node->children) {
        if (child) {
            deepest = std::max(deepest, linked_depth(child.get()));
        }
    }
    return deepest + 1;
}

// Empties the child slots at every seventh index.
Tree punched(Tree t) {
    // Goes from the back because emptying a slot shifts just the nodes behind it, so the indices
    // still to be visited stay put. The root is left out, since replacing it with nothing would
    // leave no tree to walk.
    for (int at = t.size() - 1; at > 0; --at) {
        if (at % 7 == 0 && t[at].kind != EMPTY_SLOT) {
            t.replace(at, Tree());
        }
    }
    return t;
}

} // namespace

TEST(Tree, BuiltInPrefixOrderWithSpans) {
    const Tree t = sample_tree();
    EXPECT_EQ(ops_of(t), (std::vector<int>{BLOCK, FWD_1, REPEAT_2, RIGHT_90, PEN_UP}));
    // The root's 5 is itself plus its children's spans, 1 + 2 + 1.
    const std::vector<int> sizes{5, 1, 2, 1, 1};
    const std::vector<int> children{3, 0, 1, 0, 0};
    for (int at = 0; at < t.size(); ++at) {
        EXPECT_EQ(t[at].size, sizes[static_cast<std::size_t>(at)]) << at;
        EXPECT_EQ(t[at].children, children[static_cast<std::size_t>(at)]) << at;
    }
    EXPECT_EQ(t.root().kind, FUNCTION);
    EXPECT_EQ(t[1].kind, TERMINAL);
    EXPECT_EQ(t.next_sibling(Tree::first_child(0)), 2);
    // The step adds the span, 2 + 2 = 4, and so jumps over RIGHT_90 without looking at it.
    EXPECT_EQ(t.next_sibling(2), 4);
    std::string why;
    EXPECT_TRUE(check_tree(t, &why)) << why;
    EXPECT_FALSE(Tree());
    EXPECT_EQ(count_nodes(Tree()), 0);
    EXPECT_EQ(tree_depth(Tree()), 0);
}

TEST(Tree, CopiesAreIndependentAndMovesLeaveNoProgram) {
    Tree source = sample_tree();
    Tree copy = source;
    EXPECT_TRUE(trees_equal(copy, source));
    // Replacing two nodes with one in the copy must leave the source with all five.
    copy.replace(2, tree(FWD_5));
    EXPECT_EQ(tree_shape(copy), "BLOCK(FWD_1,FWD_5,PEN_UP)");
    EXPECT_EQ(tree_shape(source), "BLOCK(FWD_1,REPEAT_2(RIGHT_90),PEN_UP)");
    Tree assigned;
    assigned = copy;
    EXPECT_TRUE(trees_equal(assigned, copy));
    assigned = std::move(source);
    EXPECT_EQ(tree_shape(assigned), "BLOCK(FWD_1,REPEAT_2(RIGHT_90),PEN_UP)");
    Tree moved(std::move(assigned));
    EXPECT_FALSE(assigned); // NOLINT(bugprone-use-after-move): moved from, it holds nothing
    EXPECT_EQ(count_nodes(moved), 5);
    // Assigning a tree to itself, here through another name, must leave its nodes intact.
    const Tree& same = moved;
    moved = same;
    EXPECT_EQ(count_nodes(moved), 5);
}

TEST(Tree, SubtreesAndSplicesAreRanges) {
    struct Case {
        const char* name;
        int at;
        Tree with;
        const char* shape;
    } cases[] = {
        {"a terminal for a subtree", 2, tree(FWD_5), "BLOCK(FWD_1,FWD_5,PEN_UP)"},
        {"a subtree for a terminal", 1, tree(IF_PEN_UP, {tree(FWD_2), tree(FWD_3)}),
         "BLOCK(IF_PEN_UP(FWD_2,FWD_3),REPEAT_2(RIGHT_90),PEN_UP)"},
        {"deep inside", 3, tree(BLOCK, {tree(LEFT_1), tree(LEFT_2)}),
         "BLOCK(FWD_1,REPEAT_2(BLOCK(LEFT_1,LEFT_2)),PEN_UP)"},
        {"the last", 4, tree(RED_8), "BLOCK(FWD_1,REPEAT_2(RIGHT_90),RED_8)"},
        {"the root", 0, tree(GRN_1), "GRN_1"},
        {"no tree for a child", 3, Tree(), "BLOCK(FWD_1,REPEAT_2(null),PEN_UP)"},
        {"no tree for the root", 0, Tree(), "null"},
    };
    // A replacement changes the length of the array, so the spans of the nodes above must follow:
    // putting three nodes in place of FWD_1 takes the root from 5 to 7. An empty tree leaves a
    // slot that still counts as a child, except at the root, where no tree remains.
    for (const Case& c : cases) {
        Tree t = sample_tree();
        t.replace(c.at, c.with);
        EXPECT_EQ(tree_shape(t), c.shape) << c.name;
        if (t) {
            EXPECT_EQ(t.root().size, t.size()) << c.name;
        }
    }
    const Tree t = sample_tree();
    EXPECT_EQ(tree_shape(t.subtree(2)), "REPEAT_2(RIGHT_90)");
    EXPECT_EQ(tree_shape(t.subtree(0)), tree_shape(t));
    const Tree other = tree(REPEAT_3, {tree(PEN_DOWN), tree(PEN_UP)});
    // The first index names the subtree to drop from the receiver and the last the subtree to take
    // from the other tree. The result is a new tree, and the receiver is checked to be unchanged
    // below.
    EXPECT_EQ(tree_shape(other.spliced(2, t, 2)), "REPEAT_3(PEN_DOWN,REPEAT_2(RIGHT_90))");
    EXPECT_EQ(tree_shape(other.spliced(0, t, 1)), "FWD_1");
    EXPECT_EQ(tree_shape(other), "REPEAT_3(PEN_DOWN,PEN_UP)");
}

TEST(Tree, EmptySlotsAreSkippedByCountsDepthAndSelection) {
    // A slot takes up an array element, so the indices are BLOCK 0, slot 1, REPEAT_2 2, slot 3,
    // FWD_1 4, slot 5. size() and children include slots, while the counts do not.
    const Tree t = tree(BLOCK, {Tree(), tree(REPEAT_2, {Tree(), tree(FWD_1)}), Tree()});
    EXPECT_EQ(t.size(), 6);
    EXPECT_EQ(t.root().children, 3);
    EXPECT_EQ(count_nodes(t), 3);
    EXPECT_EQ(count_function_nodes(t), 2);
    EXPECT_EQ(tree_depth(t), 3);
    EXPECT_EQ(nth_node(t, 1), 2);
    EXPECT_EQ(nth_node(t, 2), 4);
    EXPECT_EQ(nth_node(t, 3), 4); // past the last: the last node, not the slot after it
    // The two functions are numbers 0 and 1, so asking for number 2 falls back to the last real
    // node, a terminal.
    EXPECT_EQ(nth_function_node(t, 2), 4);
    std::string why;
    EXPECT_FALSE(check_tree(t, &why));
    EXPECT_EQ(why, "node 0 (BLOCK): child 0 is empty");
}

TEST(Tree, SelectionFollowsThePreOrder) {
    const Tree root = sample_tree();
    struct Case {
        int n;
        int node_op;
        int function_op;
    } cases[] = {
        {-5, BLOCK, BLOCK},    {0, BLOCK, BLOCK},   {1, FWD_1, REPEAT_2}, {2, REPEAT_2, PEN_UP},
        {3, RIGHT_90, PEN_UP}, {4, PEN_UP, PEN_UP}, {5, PEN_UP, PEN_UP},  {9, PEN_UP, PEN_UP},
    };
    // Numbers below zero give the root and numbers past the end give the last node. For functions
    // that last node need not be a function: there are two in this tree, so from 2 on the answer
    // is PEN_UP.
    for (const Case& c : cases) {
        EXPECT_EQ(root[nth_node(root, c.n)].op, c.node_op) << c.n;
        EXPECT_EQ(root[nth_function_node(root, c.n)].op, c.function_op) << c.n;
    }
    EXPECT_EQ(count_nodes(root), 5);
    EXPECT_EQ(count_function_nodes(root), 2);
    const Tree leaf = tree(FWD_10);
    EXPECT_EQ(count_function_nodes(leaf), 0);
    // Even with no function at all a usable index comes back, that of the lone terminal.
    EXPECT_EQ(nth_function_node(leaf, 0), 0);
    EXPECT_EQ(nth_function_node(leaf, -1), 0);
    EXPECT_EQ(nth_node(leaf, 7), 0);
}

// The index arithmetic picks the very node a pointer walk picks, with and
// without empty slots, for every n a draw can give and past them.
TEST(Tree, SelectionAndDepthMatchALinkedWalkOnRandomTrees) {
    std::mt19937 rng(23);
    for (int t = 0; t < 200; ++t) {
        const Tree grown = random_tree(rng);
        // Each grown tree is checked twice, once whole and once with some slots emptied.
        for (const Tree& subject : {grown, punched(grown)}) {
            const auto linked = link(subject, 0);
            const int nodes = count_nodes(subject);
            const int functions = count_function_nodes(subject);
            // Running from -1 up to and including the count covers one number beyond either end.
            for (int n = -1; n <= nodes; ++n) {
                ASSERT_EQ(nth_node(subject, n), linked_nth(linked.get(), n, false))
                    << t << " " << n;
            }
            for (int n = -1; n <= functions; ++n) {
                ASSERT_EQ(nth_function_node(subject, n), linked_nth(linked.get(), n, true))
                    << t << " " << n;
            }
            ASSERT_EQ(tree_depth(subject), linked_depth(linked.get())) << t;
        }
    }
}

// Far deeper than any call stack holds, in the sanitizer build too, and as
// wide as a node's count allows.
TEST(Tree, VeryDeepAndVeryWideTreesCopyCountSelectAndCheck) {
    constexpr int kLevels = 200000;
    // The first argument counts the functions, so the terminal at the bottom makes it 200000
    // levels.
    const Tree deep = nested_chain(kLevels - 1, REPEAT_2, PEN_DOWN);
    EXPECT_EQ(count_nodes(deep), kLevels);
    EXPECT_EQ(count_function_nodes(deep), kLevels - 1);
    EXPECT_EQ(tree_depth(deep), kLevels);
    EXPECT_EQ(deep[nth_node(deep, kLevels - 1)].op, PEN_DOWN);
    // There are 199999 functions, so this number lies past the last one and gives the bottom node.
    EXPECT_EQ(deep[nth_function_node(deep, kLevels)].op, PEN_DOWN);
    TreeBuilder builder;
    builder.open(FUNCTION, BLOCK);
    for (int i = 0; i < 32767; ++i) { // the most a node can hold
        builder.add(TERMINAL, FWD_1);
    }
    builder.close();
    const Tree wide = builder.finish();
    for (const Tree* source : {&deep, &wide}) {
        const Tree copy = *source;
        std::string why;
        EXPECT_TRUE(check_tree(copy, &why)) << why;
        EXPECT_TRUE(trees_equal(copy, *source));
    }
}

TEST(TreeBuilder, ClosingWithoutChildrenDropsThem) {
    TreeBuilder builder;
    builder.open(FUNCTION, BLOCK);
    builder.add(TERMINAL, FWD_1);
    builder.open(FUNCTION, REPEAT_3);
    builder.add(TERMINAL, LEFT_1);
    builder.add(TERMINAL, LEFT_2);
    // Counts the children of the innermost node still open, here LEFT_1 and LEFT_2.
    EXPECT_EQ(builder.open_children(), 2);
    builder.close_without_children();
    // REPEAT_3 loses its children but stays in the tree, so BLOCK, now the innermost, has FWD_1
    // and REPEAT_3.
    EXPECT_EQ(builder.open_children(), 2);
    builder.close();
    EXPECT_TRUE(builder.all_closed());
    EXPECT_EQ(tree_shape(builder.finish()), "BLOCK(FWD_1,REPEAT_3())");
    // Finishing hands the tree over, so a second call has nothing left to give.
    EXPECT_FALSE(builder.finish());
}

namespace {
void* no_memory(std::size_t) {
    return nullptr;
}
} // namespace

// Every way of making tree nodes, with no memory to make them in.
TEST(TreeDeathTest, OutOfMemoryForNodesEndsTheProcessWithCodeTwo) {
    // In this style the child process starts the test program afresh and runs up to the statement
    // under test, rather than carrying on from a fork of the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both trees are made while memory can still be had, so a failure comes from the operation of
    // the case and not from its setup.
    const Tree source = sample_tree();
    Tree target = sample_tree();
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"reading", [] { parse_expr("( BLOCK ( FWD_1 ) ( PEN_UP ) )"); }},
        {"copying", [&source] { Tree copy(source); }},
        {"growing",
         [] {
             RandomStream random;
             random.seed_random(0.5);
             grow_tree(random, 4, 4, 0.75, 0.1);
         }},
        {"building",
         [] {
             TreeBuilder builder;
             builder.add(TERMINAL, FWD_1);
         }},
        {"taking a subtree", [&source] { source.subtree(2); }},
        {"splicing", [&source] { source.spliced(1, source, 2); }},
        {"replacing", [&target] { target.replace(2, Tree()); }},
    };
    for (const Case& c : cases) {
        // The allocator is swapped inside the child process, so the parent and the later cases
        // keep the working one. The child must exit with code 2 and print that one line alone.
        // Replacing is expected to fail too, although its result is smaller than the tree it
        // starts from.
        EXPECT_EXIT(
            {
                set_tree_node_memory(no_memory);
                c.make();
            },
            testing::ExitedWithCode(2), "^fatal - out of memory\n$")
            << c.name;
    }
}
