#include "programs/expr_node.h"

#include "programs/error_log.h"
#include "programs/ops.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

ExprAllocator allocate = std::calloc;

int child_count(const ExprNode* node) {
    return node->children ? node->num_children : 0;
}

struct Selection {
    int counter = 0;
    int n = 0;
    ExprNode* last = nullptr;
};

} // namespace

void set_expr_allocator(ExprAllocator allocator) {
    allocate = allocator ? allocator : std::calloc;
}

ExprNode* new_expr_node(int kind) {
    auto* node = static_cast<ExprNode*>(allocate(1, sizeof(ExprNode)));
    if (!node) {
        fatal_error("out of memory\n");
    }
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

ExprNode* copy_expr_node(const ExprNode* node) {
    if (!node) {
        return nullptr;
    }
    ExprNode* copy = new_expr_node(node->kind);
    copy->op = node->op;
    copy->num_children = node->num_children;
    return copy;
}

ExprNode* copy_expr_tree(const ExprNode* root) {
    ExprNode* copy = copy_expr_node(root);
    if (!copy) {
        return nullptr;
    }
    std::vector<std::pair<const ExprNode*, ExprNode*>> pending{{root, copy}};
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        if (source->num_children < 1 || !source->children) {
            continue;
        }
        target->children = new_child_array(source->num_children);
        for (int i = 0; i < source->num_children; ++i) {
            ExprNode* child = copy_expr_node(source->children[i]);
            target->children[i] = child;
            if (child) {
                child->parent_slot = &target->children[i];
                pending.emplace_back(source->children[i], child);
            }
        }
    }
    return copy;
}

bool free_expr_node(ExprNode* node) {
    if (node) {
        std::free(node->children);
        std::free(node);
    }
    return true;
}

bool free_expr_tree(ExprNode* root) {
    walk_post_order(
        root, [](ExprNode* node, void*) { return free_expr_node(node) ? 1 : 0; }, nullptr);
    return true;
}

bool walk_pre_order(ExprNode* root, ExprVisit visit, void* context) {
    std::vector<ExprNode*> pending;
    if (root) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        ExprNode* node = pending.back();
        pending.pop_back();
        if (!visit(node, context)) {
            return false;
        }
        for (int i = child_count(node) - 1; i >= 0; --i) {
            if (node->children[i]) {
                pending.push_back(node->children[i]);
            }
        }
    }
    return true;
}

bool walk_post_order(ExprNode* root, ExprVisit visit, void* context) {
    struct Frame {
        ExprNode* node;
        int next;
    };
    std::vector<Frame> stack;
    if (root) {
        stack.push_back({root, 0});
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < child_count(top.node)) {
            ExprNode* child = top.node->children[top.next++];
            if (child) {
                stack.push_back({child, 0});
            }
            continue;
        }
        ExprNode* node = top.node;
        stack.pop_back();
        if (!visit(node, context)) {
            return false;
        }
    }
    return true;
}

int count_nodes(const ExprNode* root) {
    int count = 0;
    walk_pre_order(
        const_cast<ExprNode*>(root),
        [](ExprNode*, void* context) {
            ++*static_cast<int*>(context);
            return 1;
        },
        &count);
    return count;
}

int count_function_nodes(const ExprNode* root) {
    int count = 0;
    walk_pre_order(
        const_cast<ExprNode*>(root),
        [](ExprNode* node, void* context) {
            if (node->kind == FUNCTION) {
                ++*static_cast<int*>(context);
            }
            return 1;
        },
        &count);
    return count;
}

int tree_depth(const ExprNode* root) {
    int deepest = 0;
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
    Selection selection{0, n, root};
    walk_pre_order(
        root,
        [](ExprNode* node, void* context) {
            auto* s = static_cast<Selection*>(context);
            s->last = node;
            return ++s->counter <= s->n ? 1 : 0;
        },
        &selection);
    return selection.last;
}

ExprNode* nth_function_node(ExprNode* root, int n) {
    Selection selection{0, n, root};
    walk_pre_order(
        root,
        [](ExprNode* node, void* context) {
            auto* s = static_cast<Selection*>(context);
            s->last = node;
            if (node->kind != FUNCTION) {
                return 1;
            }
            return ++s->counter <= s->n ? 1 : 0;
        },
        &selection);
    return selection.last;
}
