#include "tests/support/tree_builder.h"

#include "programs/ops.h"

#include <utility>
#include <vector>

ExprNode* node(int op, std::initializer_list<ExprNode*> children) {
    ExprNode* made = new_expr_node(is_function_code(op) ? FUNCTION : TERMINAL);
    made->op = static_cast<std::int8_t>(op);
    int count = static_cast<int>(children.size());
    made->num_children = static_cast<std::int16_t>(count);
    if (count > 0) {
        made->children = new_child_array(count);
        int i = 0;
        for (ExprNode* child : children) {
            made->children[i] = child;
            child->parent_slot = &made->children[i];
            ++i;
        }
    }
    return made;
}

ExprTree tree(int op, std::initializer_list<ExprNode*> children) {
    return ExprTree(node(op, children));
}

ExprTree nested_chain(int levels, int function_op, int leaf_op) {
    ExprTree inner = tree(leaf_op);
    for (int i = 0; i < levels; ++i) {
        inner = tree(function_op, {inner.release()});
    }
    return inner;
}

std::string tree_shape(const ExprNode* root) {
    if (!root) {
        return "null";
    }
    std::string shape = op_name(root->op);
    if (root->kind == FUNCTION) {
        shape += "(";
        for (int i = 0; root->children && i < root->num_children; ++i) {
            shape += (i ? "," : "") + tree_shape(root->children[i]);
        }
        shape += ")";
    }
    return shape;
}
