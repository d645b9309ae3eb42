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
ExprNode* sample_tree() {
    return node(BLOCK, {node(FWD_1), node(REPEAT_2, {node(RIGHT_90)}), node(PEN_UP)});
}

struct Visits {
    std::vector<int> ops;
    int stop_at_op = -1; // the visit of this op returns zero
};

int record_visit(ExprNode* at, void* context) {
    auto* visits = static_cast<Visits*>(context);
    visits->ops.push_back(at->op);
    return at->op == visits->stop_at_op ? 0 : 1;
}

} // namespace

TEST(ExprNode, NewNodeAndArrayStartEmpty) {
    ExprNode* made = new_expr_node(FUNCTION);
    EXPECT_EQ(made->kind, FUNCTION);
    EXPECT_EQ(made->op, 0);
    EXPECT_EQ(made->num_children, 0);
    EXPECT_EQ(made->children, nullptr);
    EXPECT_EQ(made->parent_slot, nullptr);
    made->children = new_child_array(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made->children[i], nullptr);
    }
    free_expr_node(made);
    ExprNode** empty = new_child_array(0);
    EXPECT_NE(empty, nullptr);
    std::free(empty);
}

TEST(ExprNode, SelectionFollowsThePreOrder) {
    ExprNode* root = sample_tree();
    struct Case {
        int n;
        int node_op;
        int function_op;
    } cases[] = {
        {-5, BLOCK, BLOCK},    {0, BLOCK, BLOCK},   {1, FWD_1, REPEAT_2}, {2, REPEAT_2, PEN_UP},
        {3, RIGHT_90, PEN_UP}, {4, PEN_UP, PEN_UP}, {5, PEN_UP, PEN_UP},  {9, PEN_UP, PEN_UP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nth_node(root, c.n)->op, c.node_op) << c.n;
        EXPECT_EQ(nth_function_node(root, c.n)->op, c.function_op) << c.n;
    }
    EXPECT_EQ(count_nodes(root), 5);
    EXPECT_EQ(count_function_nodes(root), 2);
    free_expr_tree(root);
}

TEST(ExprNode, LoneTerminal) {
    ExprNode* leaf = node(FWD_10);
    EXPECT_EQ(count_nodes(leaf), 1);
    EXPECT_EQ(count_function_nodes(leaf), 0);
    EXPECT_EQ(nth_function_node(leaf, 0), leaf);
    EXPECT_EQ(nth_function_node(leaf, -1), leaf);
    EXPECT_EQ(nth_node(leaf, 7), leaf);
    free_expr_tree(leaf);
}

TEST(ExprNode, WalksVisitInOrderAndStopWhenAsked) {
    ExprNode* root = sample_tree();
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
        bool completed = c.pre ? walk_pre_order(root, record_visit, &visits)
                               : walk_post_order(root, record_visit, &visits);
        EXPECT_EQ(completed, c.completed) << c.pre << " " << c.stop_at_op;
        EXPECT_EQ(visits.ops, c.visited) << c.pre << " " << c.stop_at_op;
    }
    free_expr_tree(root);
}

TEST(ExprNode, CopyIsDeepAndSelfContained) {
    ExprNode* source = sample_tree();
    ExprNode* holder = source;
    source->parent_slot = &holder;
    ExprNode* copy = copy_expr_tree(source);
    std::string why;
    EXPECT_TRUE(check_tree(copy, nullptr, &why)) << why;
    EXPECT_TRUE(trees_equal(copy, source));
    std::set<ExprNode*> source_nodes;
    for (int i = 0; i < count_nodes(source); ++i) {
        source_nodes.insert(nth_node(source, i));
    }
    for (int i = 0; i < count_nodes(copy); ++i) {
        EXPECT_EQ(source_nodes.count(nth_node(copy, i)), 0u) << i;
    }
    free_expr_tree(copy);
    free_expr_tree(source);
}

TEST(ExprNode, CopyOfChildlessFunctionHasNoArray) {
    ExprNode* with_null = node(BLOCK);
    ExprNode* with_empty = node(REPEAT_5);
    with_empty->children = new_child_array(0);
    for (ExprNode* source : {with_null, with_empty}) {
        ExprNode* copy = copy_expr_tree(source);
        EXPECT_EQ(copy->kind, FUNCTION);
        EXPECT_EQ(copy->op, source->op);
        EXPECT_EQ(copy->num_children, 0);
        EXPECT_EQ(copy->children, nullptr);
        EXPECT_EQ(copy->parent_slot, nullptr);
        EXPECT_TRUE(trees_equal(copy, source));
        free_expr_tree(copy);
        free_expr_tree(source);
    }
}

TEST(ExprNode, FreeingNullDoesNothing) {
    EXPECT_TRUE(free_expr_tree(nullptr));
    EXPECT_TRUE(free_expr_node(nullptr));
    EXPECT_EQ(copy_expr_tree(nullptr), nullptr);
    EXPECT_EQ(count_nodes(nullptr), 0);
}

// Far deeper than any call stack holds, in the sanitizer build too: every
// tree operation must keep its own stack.
TEST(ExprNode, VeryDeepTreesCopyCountSelectWalkAndFree) {
    constexpr int kLevels = 200000;
    ExprNode* root = nested_chain(kLevels - 1, REPEAT_2, PEN_DOWN);
    EXPECT_EQ(count_nodes(root), kLevels);
    EXPECT_EQ(count_function_nodes(root), kLevels - 1);
    EXPECT_EQ(nth_node(root, kLevels - 1)->op, PEN_DOWN);
    EXPECT_EQ(nth_function_node(root, kLevels)->op, PEN_DOWN);
    ExprNode* copy = copy_expr_tree(root);
    std::string why;
    EXPECT_TRUE(check_tree(copy, nullptr, &why)) << why;
    EXPECT_TRUE(trees_equal(copy, root));
    Visits visits;
    EXPECT_TRUE(walk_post_order(copy, record_visit, &visits));
    EXPECT_EQ(visits.ops.front(), PEN_DOWN);
    EXPECT_EQ(visits.ops.size(), static_cast<size_t>(kLevels));
    free_expr_tree(copy);
    free_expr_tree(root);
}

namespace {
void* failing_allocator(std::size_t, std::size_t) {
    return nullptr;
}
} // namespace

TEST(ExprNodeDeathTest, OutOfMemoryEndsTheProcessWithCodeTwo) {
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
    EXPECT_EXIT(new_child_array(-3), testing::ExitedWithCode(2),
                "^fatal - allocating -3 children\n$");
}
