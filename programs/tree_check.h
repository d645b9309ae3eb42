#pragma once
// Structural checks of a program tree, for tests and fuzz targets of every
// layer: any operation that builds or rewrites trees must leave one that
// passes check_tree.

#include "programs/expr_node.h"

#include <string>

// True when the tree is well formed: every kind agrees with its code (which
// must be in the operation table), terminals have no children, no child is
// null, a positive num_children comes with a children array, every child's
// parent_slot addresses its own element, and the root's parent_slot equals
// expected_root_slot. Otherwise false, with the first fault found in *why
// (when why is given). Shared or cyclic nodes fail the parent_slot rule.
bool check_tree(const ExprNode* root, ExprNode* const* expected_root_slot, std::string* why);

// Same kinds, codes and children in the same order. Null equals only null; a
// null children array equals an empty one.
bool trees_equal(const ExprNode* a, const ExprNode* b);

// In Debug builds, stops the program at once when an operation that rewrote
// or installed a tree left it malformed, rather than where the fault shows.
#ifdef NDEBUG
inline void assert_tree(const ExprNode*, ExprNode* const*) {}
#else
void assert_tree(const ExprNode* root, ExprNode* const* expected_root_slot);
#endif
