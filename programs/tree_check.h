#pragma once
// Structural checks of a program tree, for tests and fuzz targets of every
// layer: any operation that builds or rewrites trees must leave one that
// passes check_tree.

#include "programs/tree.h"

#include <string>

// True when the tree is well formed: it holds a program, every kind agrees
// with its code (which must be in the operation table), terminals have no
// children, no child slot is empty, and every node's span is itself plus its
// children's spans, the root's the whole tree. Otherwise false, with the
// first fault found in *why (when why is given).
bool check_tree(const Tree& tree, std::string* why);

// Same kinds, codes and children in the same order; no program equals only
// no program.
bool trees_equal(const Tree& a, const Tree& b);

// In Debug builds, stops the program at once when an operation that rewrote
// or installed a tree left it malformed, rather than where the fault shows.
#ifdef NDEBUG
inline void assert_tree(const Tree&) {}
#else
void assert_tree(const Tree& tree);
#endif
