#pragma once
// The expression tree of a turtle program and the operations every layer uses.
//
// Invariant: a child's parent_slot addresses its own element of the parent's
// children array; a root's addresses whatever holds it (a lifer's program
// field), or is null while nobody holds it. Replacing a subtree means storing
// through parent_slot and giving the new node the same parent_slot.

#include <cstddef>
#include <cstdint>

struct ExprNode {
    std::int8_t kind;          // TERMINAL or FUNCTION
    std::int8_t op;            // operation code
    std::int16_t num_children; // 0 for terminals
    ExprNode** children;       // num_children pointers, or null when there are none
    ExprNode** parent_slot;    // the pointer that holds this node
};

// Walks, copies and counts keep their own stack on the heap, so a tree as deep
// as the reader's nesting limit (or deeper) never exhausts the call stack.
// Null children are skipped, never visited.
//
// A visit returns non-zero to go on, zero to stop the walk.
using ExprVisit = int (*)(ExprNode* node, void* context);

// Allocation failures end the process with exit code 2 after a "fatal - " line.
ExprNode* new_expr_node(int kind);
ExprNode** new_child_array(int n);

// The allocator behind new_expr_node and new_child_array, calloc-shaped (null
// restores calloc). Nodes and arrays are released with std::free. A hook for
// tests that need allocation to fail.
using ExprAllocator = void* (*)(std::size_t count, std::size_t size);
void set_expr_allocator(ExprAllocator allocator);

ExprNode* copy_expr_node(const ExprNode* node);
ExprNode* copy_expr_tree(const ExprNode* root);
bool free_expr_node(ExprNode* node);
bool free_expr_tree(ExprNode* root);

bool walk_pre_order(ExprNode* root, ExprVisit visit, void* context);
bool walk_post_order(ExprNode* root, ExprVisit visit, void* context);

int count_nodes(const ExprNode* root);
int count_function_nodes(const ExprNode* root);
// Levels of the tree, the root counting as one; 0 for no tree.
int tree_depth(const ExprNode* root);
ExprNode* nth_node(ExprNode* root, int n);
ExprNode* nth_function_node(ExprNode* root, int n);
