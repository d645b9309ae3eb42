#pragma once
// Which trees the writers' text must read back as an equal tree: all but
// those with a node of 64 or more children, since the reader closes such a
// block only when ")" follows its last child directly, and no writer does so.

#include "programs/tree.h"

#include <algorithm>

inline bool reads_back_whole(const Tree& tree) {
    constexpr int kMaxReadableChildren = 63;
    return std::all_of(tree.nodes().begin(), tree.nodes().end(),
                       [](const TreeNode& node) { return node.children <= kMaxReadableChildren; });
}
