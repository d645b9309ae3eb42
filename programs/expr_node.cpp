/*
 * Creates, copies, frees and measures expression trees. Nodes and child arrays come from one
 * replaceable allocator, and a failed allocation ends the process, so callers need no null check.
 * Counting and the nth lookups share the pre-order walk, which fixes the numbering, while freeing
 * goes in post-order so that a node outlives its children.
 */
#include "programs/expr_node.h"

#include "programs/error_log.h"
#include "programs/ops.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

ExprAllocator allocate = std::calloc;

// The last node a walk reached when it stopped at the nth node it counts.
ExprNode* nth_counted(ExprNode* root, int n, bool count_terminals) {
    // n counts from 0: for n = 2 the third counted node makes counter 3 and stops the walk. If n
    // is past the end, the result is the last node visited, which may be a terminal even when only
    // functions count; a null root gives null.
    int counter = 0;
    ExprNode* last = root;
    walk_pre_order(root, [&](ExprNode* node) {
        last = node;
        return (!count_terminals && node->kind != FUNCTION) || ++counter <= n;
    });
    return last;
}

} // namespace

void set_expr_allocator(ExprAllocator allocator) {
    allocate = allocator ? allocator : std::calloc;
}

ExprNode* new_expr_node(int kind) {
    auto* node = static_cast<ExprNode*>(allocate(1, sizeof(ExprNode)));
    if (!node) {
        fatal_error("out of memory\n");
    }
    // The other fields rely on the allocator returning zeroed memory.
    node->kind = static_cast<std::int8_t>(kind);
    return node;
}

ExprNode** new_child_array(int n) {
    // An empty array is still a real allocation, so that null always means
    // "no array" and never "empty array".
    auto* array =
        n < 0 ? nullptr : static_cast<ExprNode**>(allocate(n > 0 ? n : 1, sizeof(ExprNode*)));
    if (!array) {
        fatal_error("allocating %d children\n", n);
    }
    return array;
}

ExprTree copy_expr_tree(const ExprNode* root) {
    return copy_expr_tree_with(root, new_expr_node, new_child_array);
}

bool free_expr_node(ExprNode* node) {
    if (node && !node->in_block) {
        std::free(node->children);
        std::free(node);
    }
    // Returning true keeps the post-order walk going.
    return true;
}

bool free_expr_tree(ExprNode* root) {
    walk_post_order(root, free_expr_node);
    return true;
}

void TreeDeleter::operator()(ExprNode* root) const {
    free_expr_tree(root);
}

int count_nodes(const ExprNode* root) {
    int count = 0;
    walk_pre_order(root, [&count](const ExprNode*) { return ++count > 0; });
    return count;
}

int count_function_nodes(const ExprNode* root) {
    int count = 0;
    walk_pre_order(root, [&count](const ExprNode* node) {
        count += node->kind == FUNCTION;
        return true;
    });
    return count;
}

int tree_depth(const ExprNode* root) {
    int deepest = 0;
    // Each entry carries its own level, which the shared walks do not pass to a visitor.
    std::vector<std::pair<const ExprNode*, int>> pending;
    if (root) {
        pending.emplace_back(root, 1);
    }
    while (!pending.empty()) {
        auto [at, depth] = pending.back();
        pending.pop_back();
        deepest = depth > deepest ? depth : deepest;
        for (int i = 0; at->children && i < at->num_children; ++i) {
            if (at->children[i]) {
                pending.emplace_back(at->children[i], depth + 1);
            }
        }
    }
    return deepest;
}

ExprNode* nth_node(ExprNode* root, int n) {
    return nth_counted(root, n, true);
}

ExprNode* nth_function_node(ExprNode* root, int n) {
    return nth_counted(root, n, false);
}
