#pragma once
// Literal trees for tests, without going through the reader:
//   ExprTree t = tree(BLOCK, {node(FWD_1), node(REPEAT_2, {node(RIGHT_90)})});
// node makes the parts, each owned by the node it is given to; tree makes the
// whole and owns it. The kind follows the code; codes outside the table make
// terminals.

#include "programs/expr_node.h"

#include <initializer_list>
#include <string>

ExprNode* node(int op, std::initializer_list<ExprNode*> children = {});
ExprTree tree(int op, std::initializer_list<ExprNode*> children = {});

// levels nested function_op nodes, each holding the next, the innermost
// holding one leaf_op terminal: levels + 1 node levels in all. Built without
// recursion, for trees deeper than any call stack.
ExprTree nested_chain(int levels, int function_op, int leaf_op);

// A compact picture of a small tree, such as BLOCK(FWD_1,REPEAT_2()); a
// terminal shows no parentheses. For expectations in tables.
std::string tree_shape(const ExprNode* root);
