/*
 * Finds the deepest level with a list of nodes still to visit, each paired with its level. Null
 * children are left out, so every listed node can be read. A root, its child and a grandchild give
 * 3.
 */
#include "cli/tree_depth.h"

#include <utility>
#include <vector>

int tree_depth(const ExprNode* root) {
    if (root == nullptr) {
        return 0;
    }
    int deepest = 0;
    std::vector<std::pair<const ExprNode*, int>> pending{{root, 1}};
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        deepest = level > deepest ? level : deepest;
        if (node->children == nullptr) {
            continue;
        }
        for (int i = 0; i < node->num_children; ++i) {
            if (node->children[i] != nullptr) {
                pending.emplace_back(node->children[i], level + 1);
            }
        }
    }
    return deepest;
}
