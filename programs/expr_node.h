#pragma once
// The expression tree of a turtle program and the operations every layer uses.
//
// Invariant: a child's parent_slot addresses its own element of the parent's
// children array; a root's addresses whatever holds it (a lifer's program
// field), or is null while an ExprTree holds it. Replacing a subtree means
// storing through parent_slot and giving the new node the same parent_slot.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct ExprNode {
    std::int8_t kind;          // TERMINAL or FUNCTION
    std::int8_t op;            // operation code
    std::int16_t num_children; // 0 for terminals
    bool in_block;             // it and its child array lie in a TreeBlocks, freed with it
    ExprNode** children;       // num_children pointers, or null when there are none
    ExprNode** parent_slot;    // the pointer that holds this node
};

// Releases a whole tree. Nodes and child arrays come only from new_expr_node
// and new_child_array, which go back only through here, or from a
// TreeBlockWriter, whose nodes the walk leaves to their blocks; so a tree
// may mix the two.
struct TreeDeleter {
    void operator()(ExprNode* root) const;
};
// A whole tree, owned: what the reader, copying, growing and the loaders hand out.
using ExprTree = std::unique_ptr<ExprNode, TreeDeleter>;

// Allocation failures end the process with exit code 2 after a "fatal - " line.
ExprNode* new_expr_node(int kind);
ExprNode** new_child_array(int n);

// The allocator behind new_expr_node and new_child_array, calloc-shaped (null
// restores calloc). Nodes and arrays are released with std::free. A hook for
// tests that need allocation to fail.
using ExprAllocator = void* (*)(std::size_t count, std::size_t size);
void set_expr_allocator(ExprAllocator allocator);

// A copy of the tree, each node from make_node(kind) and each child array
// from make_children(n), made in pre-order: a node, its child array, then its
// children in order, so that nodes laid out one after another are walked in
// the order they lie.
template <class MakeNode, class MakeChildren>
ExprTree copy_expr_tree_with(const ExprNode* root, MakeNode&& make_node,
                             MakeChildren&& make_children) {
    struct Pending {
        const ExprNode* source;
        ExprNode** slot;
    };
    ExprNode* top = nullptr;
    ExprTree copy;
    std::vector<Pending> pending;
    if (root) {
        pending.push_back({root, &top});
    }
    while (!pending.empty()) {
        const auto [source, slot] = pending.back();
        pending.pop_back();
        ExprNode* node = make_node(source->kind);
        node->op = source->op;
        node->num_children = source->num_children;
        *slot = node;
        if (!copy) {
            copy.reset(node); // what is made so far is a tree with empty slots
        } else {
            node->parent_slot = slot;
        }
        if (source->num_children < 1 || !source->children) {
            continue;
        }
        node->children = make_children(source->num_children);
        for (int i = source->num_children - 1; i >= 0; --i) {
            if (source->children[i]) {
                pending.push_back({source->children[i], &node->children[i]});
            }
        }
    }
    return copy;
}

ExprTree copy_expr_tree(const ExprNode* root);
bool free_expr_node(ExprNode* node);
bool free_expr_tree(ExprNode* root);

// Walks keep their own stack on the heap, so a tree as deep as the reader's
// nesting limit (or deeper) never exhausts the call stack. Null children are
// skipped, never visited. visit(node) returns true to go on, false to stop the
// walk; the walk returns false when it was stopped. Node is ExprNode or
// const ExprNode.
template <class Node, class Visit> bool walk_pre_order(Node* root, Visit&& visit) {
    std::vector<Node*> pending;
    if (root) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (!visit(node)) {
            return false;
        }
        for (int i = node->children ? node->num_children - 1 : -1; i >= 0; --i) {
            if (node->children[i]) {
                pending.push_back(node->children[i]);
            }
        }
    }
    return true;
}

template <class Node, class Visit> bool walk_post_order(Node* root, Visit&& visit) {
    struct Frame {
        Node* node;
        int next;
    };
    std::vector<Frame> stack;
    if (root) {
        stack.push_back({root, 0});
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.node->children && top.next < top.node->num_children) {
            Node* child = top.node->children[top.next++];
            if (child) {
                stack.push_back({child, 0});
            }
            continue;
        }
        Node* node = top.node;
        stack.pop_back();
        if (!visit(node)) {
            return false;
        }
    }
    return true;
}

int count_nodes(const ExprNode* root);
int count_function_nodes(const ExprNode* root);
// Levels of the tree, the root counting as one; 0 for no tree.
int tree_depth(const ExprNode* root);
ExprNode* nth_node(ExprNode* root, int n);
ExprNode* nth_function_node(ExprNode* root, int n);
