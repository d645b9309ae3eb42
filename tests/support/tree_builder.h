#pragma once
// Literal trees for tests, without going through the reader:
//   ExprNode* t = node(BLOCK, {node(FWD_1), node(REPEAT_2, {node(RIGHT_90)})});
// The kind follows the code; codes outside the table make terminals.

#include "programs/expr_node.h"

#include <initializer_list>
#include <string>

ExprNode* node(int op, std::initializer_list<ExprNode*> children = {});

// levels nested function_op nodes, each holding the next, the innermost
// holding one leaf_op terminal: levels + 1 node levels in all. Built without
// recursion, for trees deeper than any call stack.
ExprNode* nested_chain(int levels, int function_op, int leaf_op);

// A compact picture of a small tree, such as BLOCK(FWD_1,REPEAT_2()); a
// terminal shows no parentheses. For expectations in tables.
std::string tree_shape(const ExprNode* root);
