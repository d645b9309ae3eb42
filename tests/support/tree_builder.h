#pragma once
// Literal trees for tests, without going through the reader:
//   Tree t = tree(BLOCK, {tree(FWD_1), tree(REPEAT_2, {tree(RIGHT_90)})});
// A child given as no tree (Tree()) is an empty slot. The kind follows the
// code; codes outside the table make terminals.

#include "programs/tree.h"

#include <initializer_list>
#include <string>

Tree tree(int op, std::initializer_list<Tree> children = {});

// levels nested function_op nodes, each holding the next, the innermost
// holding one leaf_op terminal: levels + 1 node levels in all. Built without
// recursion, for trees deeper than any call stack.
Tree nested_chain(int levels, int function_op, int leaf_op);

// A compact picture of a small tree, such as BLOCK(FWD_1,REPEAT_2()); a
// terminal shows no parentheses, an empty slot shows null. For expectations
// in tables.
std::string tree_shape(const Tree& tree);
