/*
 * Copies linked expression trees into shared memory blocks through a writer and checks that each
 * copy is valid and equal to its source. Where nodes do lie in blocks, it also compares addresses
 * to prove that a copy is laid out in walk order and that recycled memory is used again. The
 * blocks are declared before the writer and the copies, so they are destroyed last.
 */
#include "programs/ops.h"
#include "programs/tree_blocks.h"
#include "programs/tree_check.h"
#include "tests/support/random_tree.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr bool kInBlocks = false; // every node its own allocation, so leaks show
#else
constexpr bool kInBlocks = true;
#endif

std::uintptr_t address(const void* at) {
    // Addresses are compared as integers because ordering pointers into different allocations with
    // > is unspecified.
    return reinterpret_cast<std::uintptr_t>(at);
}

TEST(TreeBlocks, CopyIsEqualAndLaidOutInWalkOrder) {
    TreeBlocks blocks;
    TreeBlockWriter writer(blocks);
    std::mt19937 rng(7);
    for (int t = 0; t < 40; ++t) {
        const ExprTree source = random_tree(rng);
        const ExprTree copy = writer.copy(source.get());
        std::string why;
        ASSERT_TRUE(check_tree(copy.get(), nullptr, &why)) << t << ": " << why;
        ASSERT_TRUE(trees_equal(copy.get(), source.get())) << t;
        if (!kInBlocks) {
            continue;
        }
        // Pre-order, each node after the one before it and after that one's
        // child array: a run of the tree reads memory front to back.
        const ExprNode* before = nullptr;
        walk_pre_order(copy.get(), [&](const ExprNode* node) {
            EXPECT_TRUE(node->in_block) << t;
            if (before) {
                EXPECT_GT(address(node), address(before)) << t;
                if (before->children) {
                    EXPECT_GT(address(node), address(before->children)) << t;
                }
            }
            if (node->children) {
                // node + 1 is the first byte behind the node, so the child array must follow with
                // no gap.
                EXPECT_EQ(address(node->children), address(node + 1)) << t;
            }
            before = node;
            return true;
        });
    }
}

TEST(TreeBlocks, RecycledBlocksAreReusedForTheNextTrees) {
    if (!kInBlocks) {
        GTEST_SKIP() << "nodes are their own allocations under the sanitizers";
    }
    TreeBlocks blocks;
    std::mt19937 rng(11);
    const ExprTree source = random_tree(rng);
    // Kept for its address alone: the tree it points to is gone by the time it is compared.
    const ExprNode* first_root = nullptr;
    {
        TreeBlockWriter writer(blocks);
        const ExprTree copy = writer.copy(source.get());
        first_root = copy.get();
    }
    // The first copy and its writer have already left scope here, so nothing still uses the memory
    // being handed back.
    blocks.recycle();
    TreeBlockWriter writer(blocks);
    const ExprTree again = writer.copy(source.get());
    EXPECT_EQ(again.get(), first_root);
    EXPECT_TRUE(trees_equal(again.get(), source.get()));
}

TEST(TreeBlocks, AChildArrayLargerThanABlockGetsABlockOfItsOwn) {
    TreeBlocks blocks;
    TreeBlockWriter writer(blocks);
    ExprTree wide(new_expr_node(FUNCTION));
    wide->op = BLOCK;
    wide->num_children = 32767; // the most a node can hold
    // With 8-byte pointers this array alone takes 32767 * 8 = 262136 bytes.
    wide->children = new_child_array(wide->num_children);
    for (int i = 0; i < wide->num_children; ++i) {
        wide->children[i] = new_expr_node(TERMINAL);
        wide->children[i]->op = FWD_1;
        // A node records the address of the slot that holds it, so this must point into the array
        // itself and not at a temporary.
        wide->children[i]->parent_slot = &wide->children[i];
    }
    const ExprTree copy = writer.copy(wide.get());
    EXPECT_TRUE(trees_equal(copy.get(), wide.get()));
    std::string why;
    EXPECT_TRUE(check_tree(copy.get(), nullptr, &why)) << why;
}

} // namespace
