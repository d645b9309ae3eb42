#pragma once
// Which trees the writers' text must read back as an equal tree: all but
// those with a node of 64 or more children, since the reader closes such a
// block only when ")" follows its last child directly, and no writer does so.

#include "programs/expr_node.h"

inline bool reads_back_whole(const ExprNode* tree) {
    constexpr int kMaxReadableChildren = 63;
    return walk_pre_order(
        tree, [](const ExprNode* node) { return node->num_children <= kMaxReadableChildren; });
}
