#pragma once

#include "programs/expr_node.h"

// Levels of the tree, the root counting as one; 0 for no tree. Iterative, so
// that the deepest text the reader accepts cannot exhaust the stack.
int tree_depth(const ExprNode* root);
