/*
 * Checks how expression trees are made, counted, indexed, walked, copied and freed. Most tests use
 * a five-node sample whose pre-order is written out, so expected results can be read off it;
 * others take a lone terminal, childless functions, null and a very deep chain. ExprTree owns each
 * tree, while the tests look into it through raw node pointers. The out-of-memory cases run in
 * child processes, since they end the process.
 */
#include "programs/expr_node.h"
#include "programs/ops.h"
#include "programs/tree_check.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// BLOCK(FWD_1, REPEAT_2(RIGHT_90), PEN_UP): pre-order BLOCK, FWD_1, REPEAT_2,
// RIGHT_90, PEN_UP.
ExprTree sample_tree() {
    return tree(BLOCK, {node(FWD_1), node(REPEAT_2, {node(RIGHT_90)}), node(PEN_UP)});
}

// Records the codes it visits.
struct Visits {
    std::vector<int> ops;
    int stop_at_op = -1; // the visit of this op stops the walk

    // Records before it compares, so the node that stops the walk is the last entry in ops. The
    // tests read ops afterwards, so a walk has to call this very object and not a copy.
    bool operator()(const ExprNode* at) {
        ops.push_back(at->op);
        return at->op != stop_at_op;
    }
};

} // namespace

TEST(ExprNode, NewNodeAndArrayStartEmpty) {
    const ExprTree made(new_expr_node(FUNCTION));
    EXPECT_EQ(made->kind, FUNCTION);
    EXPECT_EQ(made->op, 0);
    EXPECT_EQ(made->num_children, 0);
    EXPECT_EQ(made->children, nullptr);
    EXPECT_EQ(made->parent_slot, nullptr);
    made->children = new_child_array(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made->children[i], nullptr);
    }
    // A function without children may hold a null array or one of length zero; asking for zero
    // slots must still give a pointer that is not null.
    const ExprTree childless = tree(BLOCK);
    childless->children = new_child_array(0);
    EXPECT_NE(childless->children, nullptr);
}

TEST(ExprNode, SelectionFollowsThePreOrder) {
    ExprTree root = sample_tree();
    // function_op counts functions alone, so 1 is REPEAT_2 although FWD_1 stands before it.
    // Negative indexes give the root. Past the last function the answer is the last node of the
    // tree, here the terminal PEN_UP, so a caller can't take it for granted that it gets a
    // function.
    struct Case {
        int n;
        int node_op;
        int function_op;
    } cases[] = {
        {-5, BLOCK, BLOCK},    {0, BLOCK, BLOCK},   {1, FWD_1, REPEAT_2}, {2, REPEAT_2, PEN_UP},
        {3, RIGHT_90, PEN_UP}, {4, PEN_UP, PEN_UP}, {5, PEN_UP, PEN_UP},  {9, PEN_UP, PEN_UP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nth_node(root.get(), c.n)->op, c.node_op) << c.n;
        EXPECT_EQ(nth_function_node(root.get(), c.n)->op, c.function_op) << c.n;
    }
    EXPECT_EQ(count_nodes(root.get()), 5);
    EXPECT_EQ(count_function_nodes(root.get()), 2);
}

TEST(ExprNode, LoneTerminal) {
    ExprTree leaf = tree(FWD_10);
    EXPECT_EQ(count_nodes(leaf.get()), 1);
    EXPECT_EQ(count_function_nodes(leaf.get()), 0);
    // With no function in the tree, the leaf itself comes back rather than null.
    EXPECT_EQ(nth_function_node(leaf.get(), 0), leaf.get());
    EXPECT_EQ(nth_function_node(leaf.get(), -1), leaf.get());
    EXPECT_EQ(nth_node(leaf.get(), 7), leaf.get());
}

TEST(ExprNode, WalksVisitInOrderAndStopWhenAsked) {
    ExprTree root = sample_tree();
    // In post-order the root comes last, so a walk stopped at RIGHT_90 has seen neither REPEAT_2
    // nor BLOCK. A stopped walk returns false, even when it stops at the first node.
    struct Case {
        bool pre;
        int stop_at_op;
        bool completed;
        std::vector<int> visited;
    } cases[] = {
        {true, -1, true, {BLOCK, FWD_1, REPEAT_2, RIGHT_90, PEN_UP}},
        {false, -1, true, {FWD_1, RIGHT_90, REPEAT_2, PEN_UP, BLOCK}},
        {true, REPEAT_2, false, {BLOCK, FWD_1, REPEAT_2}},
        {false, FWD_1, false, {FWD_1}}, // stops before any parent
        {false, RIGHT_90, false, {FWD_1, RIGHT_90}},
        {true, BLOCK, false, {BLOCK}},
    };
    for (const Case& c : cases) {
        Visits visits;
        visits.stop_at_op = c.stop_at_op;
        bool completed =
            c.pre ? walk_pre_order(root.get(), visits) : walk_post_order(root.get(), visits);
        EXPECT_EQ(completed, c.completed) << c.pre << " " << c.stop_at_op;
        EXPECT_EQ(visits.ops, c.visited) << c.pre << " " << c.stop_at_op;
    }
}

TEST(ExprNode, CopyIsDeepAndSelfContained) {
    ExprTree source = sample_tree();
    // Gives the source root a parent slot outside the tree, so the copy is made from a root that
    // hangs on something.
    ExprNode* holder = source.get();
    source->parent_slot = &holder;
    ExprTree copy = copy_expr_tree(source.get());
    std::string why;
    EXPECT_TRUE(check_tree(copy.get(), nullptr, &why)) << why;
    EXPECT_TRUE(trees_equal(copy.get(), source.get()));
    // Equal trees could still share nodes, so the addresses are compared too: no node of the copy
    // may be one of the source's.
    std::set<ExprNode*> source_nodes;
    for (int i = 0; i < count_nodes(source.get()); ++i) {
        source_nodes.insert(nth_node(source.get(), i));
    }
    for (int i = 0; i < count_nodes(copy.get()); ++i) {
        EXPECT_EQ(source_nodes.count(nth_node(copy.get(), i)), 0u) << i;
    }
}

TEST(ExprNode, CopyOfChildlessFunctionHasNoArray) {
    // The two forms a childless function can take. Both must copy to a null array, and trees_equal
    // must treat null and zero-length arrays as the same.
    ExprTree with_null = tree(BLOCK);
    ExprTree with_empty = tree(REPEAT_5);
    with_empty->children = new_child_array(0);
    for (ExprNode* source : {with_null.get(), with_empty.get()}) {
        ExprTree copy = copy_expr_tree(source);
        EXPECT_EQ(copy->kind, FUNCTION);
        EXPECT_EQ(copy->op, source->op);
        EXPECT_EQ(copy->num_children, 0);
        EXPECT_EQ(copy->children, nullptr);
        EXPECT_EQ(copy->parent_slot, nullptr);
        EXPECT_TRUE(trees_equal(copy.get(), source));
    }
}

// Null counts as an empty tree: freeing it succeeds, copying it gives null and it has 0 nodes.
TEST(ExprNode, FreeingNullDoesNothing) {
    EXPECT_TRUE(free_expr_tree(nullptr));
    EXPECT_TRUE(free_expr_node(nullptr));
    EXPECT_EQ(copy_expr_tree(nullptr), nullptr);
    EXPECT_EQ(count_nodes(nullptr), 0);
}

// Far deeper than any call stack holds, in the sanitizer build too: every
// tree operation must keep its own stack.
TEST(ExprNode, VeryDeepTreesCopyCountSelectWalkAndFree) {
    // The chain is 199999 functions, one inside the other, around a single PEN_DOWN, which makes
    // 200000 nodes.
    constexpr int kLevels = 200000;
    ExprTree root = nested_chain(kLevels - 1, REPEAT_2, PEN_DOWN);
    EXPECT_EQ(count_nodes(root.get()), kLevels);
    EXPECT_EQ(count_function_nodes(root.get()), kLevels - 1);
    EXPECT_EQ(nth_node(root.get(), kLevels - 1)->op, PEN_DOWN);
    // One past the last function and more, so this falls back to the last node, the terminal.
    EXPECT_EQ(nth_function_node(root.get(), kLevels)->op, PEN_DOWN);
    ExprTree copy = copy_expr_tree(root.get());
    std::string why;
    EXPECT_TRUE(check_tree(copy.get(), nullptr, &why)) << why;
    EXPECT_TRUE(trees_equal(copy.get(), root.get()));
    Visits visits;
    EXPECT_TRUE(walk_post_order(copy.get(), visits));
    // Post-order starts at the innermost node, so the walk has to go down all levels before its
    // first visit.
    EXPECT_EQ(visits.ops.front(), PEN_DOWN);
    EXPECT_EQ(visits.ops.size(), static_cast<size_t>(kLevels));
}

namespace {
// Stands in for the node allocator and fails every request.
void* failing_allocator(std::size_t, std::size_t) {
    return nullptr;
}
} // namespace

TEST(ExprNodeDeathTest, OutOfMemoryEndsTheProcessWithCodeTwo) {
    // In this style the child process starts the test binary afresh and runs this test up to the
    // statement that must exit. The failing allocator is set only in that child, so the other
    // tests keep the working one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            set_expr_allocator(failing_allocator);
            new_expr_node(TERMINAL);
        },
        testing::ExitedWithCode(2), "^fatal - out of memory\n$");
    EXPECT_EXIT(
        {
            set_expr_allocator(failing_allocator);
            new_child_array(5);
        },
        testing::ExitedWithCode(2), "^fatal - allocating 5 children\n$");
    // No allocator is replaced here: a negative count must end the process by itself, with the
    // same message as a failed allocation.
    EXPECT_EXIT(new_child_array(-3), testing::ExitedWithCode(2),
                "^fatal - allocating -3 children\n$");
}
