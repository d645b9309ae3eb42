#pragma once
// The lenient program text reader. It logs every fault it meets and returns
// whatever part of the tree it could read; no tree only when the outermost
// expression itself cannot be read.

#include "programs/tree.h"

// Text nested deeper than this is refused; breeding never comes near it.
inline constexpr int kMaxNestingDepth = 10000;

Tree parse_expr(const char* text);
Tree parse_sub_tree(const char** position);
void read_token(const char** position, char* buffer, int size);
