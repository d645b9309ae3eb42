#include "programs/tree_check.h"

#include "programs/ops.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

int child_count(const ExprNode* node) {
    return node->children ? node->num_children : 0;
}

bool fail(std::string* why, int index, const ExprNode* node, const std::string& fault) {
    if (why) {
        *why = "node " + std::to_string(index) + " (" + op_name(node->op) + "): " + fault;
    }
    return false;
}

bool check_node(const ExprNode* node, int index, std::string* why) {
    if (is_terminal_code(node->op)) {
        if (node->kind != TERMINAL) {
            return fail(why, index, node, "terminal code with kind " + std::to_string(node->kind));
        }
        if (node->num_children != 0) {
            return fail(why, index, node,
                        "terminal with " + std::to_string(node->num_children) + " children");
        }
    } else if (is_function_code(node->op)) {
        if (node->kind != FUNCTION) {
            return fail(why, index, node, "function code with kind " + std::to_string(node->kind));
        }
    } else {
        return fail(why, index, node, "code " + std::to_string(node->op) + " not in the table");
    }
    if (node->num_children < 0) {
        return fail(why, index, node, "negative num_children");
    }
    if (node->num_children > 0 && !node->children) {
        return fail(why, index, node, "num_children without a children array");
    }
    for (int i = 0; i < node->num_children; ++i) {
        const ExprNode* child = node->children[i];
        if (!child) {
            return fail(why, index, node, "child " + std::to_string(i) + " is null");
        }
        if (child->parent_slot != &node->children[i]) {
            return fail(why, index, node,
                        "child " + std::to_string(i) + " has a parent_slot elsewhere");
        }
    }
    return true;
}

} // namespace

bool check_tree(const ExprNode* root, ExprNode* const* expected_root_slot, std::string* why) {
    if (!root) {
        if (why) {
            *why = "null root";
        }
        return false;
    }
    if (root->parent_slot != expected_root_slot) {
        return fail(why, 0, root, "root parent_slot is not the expected slot");
    }
    // Every child's parent_slot is checked before the child is entered, so a
    // shared or cyclic node fails before the walk could revisit it.
    std::vector<const ExprNode*> pending{root};
    int index = 0;
    while (!pending.empty()) {
        const ExprNode* node = pending.back();
        pending.pop_back();
        if (!check_node(node, index++, why)) {
            return false;
        }
        for (int i = node->num_children - 1; i >= 0; --i) {
            pending.push_back(node->children[i]);
        }
    }
    return true;
}

bool trees_equal(const ExprNode* a, const ExprNode* b) {
    std::vector<std::pair<const ExprNode*, const ExprNode*>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (!x || !y) {
            if (x != y) {
                return false;
            }
            continue;
        }
        if (x->kind != y->kind || x->op != y->op || child_count(x) != child_count(y)) {
            return false;
        }
        for (int i = 0; i < child_count(x); ++i) {
            pending.emplace_back(x->children[i], y->children[i]);
        }
    }
    return true;
}

#ifndef NDEBUG
void assert_tree(const ExprNode* root, ExprNode* const* expected_root_slot) {
    std::string why;
    if (!check_tree(root, expected_root_slot, &why)) {
        std::fprintf(stderr, "malformed tree: %s\n", why.c_str());
        std::abort();
    }
}
#endif
