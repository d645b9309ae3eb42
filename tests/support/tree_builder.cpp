/*
 * Builds trees through a TreeBuilder, where each open needs its close before finish, and turns a
 * tree back into text by walking it from node 0.
 */
#include "tests/support/tree_builder.h"

#include "programs/ops.h"

Tree tree(int op, std::initializer_list<Tree> children) {
    TreeBuilder builder;
    const int kind = is_function_code(op) ? FUNCTION : TERMINAL;
    builder.open(kind, op);
    for (const Tree& child : children) {
        builder.add(child);
    }
    builder.close();
    return builder.finish();
}

Tree nested_chain(int levels, int function_op, int leaf_op) {
    TreeBuilder builder;
    // For 3 levels this makes three opens, one leaf and three closes; for 0 levels the leaf is the
    // whole tree.
    for (int i = 0; i < levels; ++i) {
        builder.open(FUNCTION, function_op);
    }
    builder.add(is_function_code(leaf_op) ? FUNCTION : TERMINAL, leaf_op);
    for (int i = 0; i < levels; ++i) {
        builder.close();
    }
    return builder.finish();
}

namespace {

std::string shape_at(const Tree& tree, int at) {
    const TreeNode& node = tree[at];
    if (node.kind == EMPTY_SLOT) {
        return "null";
    }
    std::string shape = op_name(node.op);
    if (node.kind == FUNCTION) {
        shape += "(";
        // A node's children lie between first_child and end(at); stepping by next_sibling passes
        // over each child's own subtree.
        for (int c = Tree::first_child(at); c < tree.end(at); c = tree.next_sibling(c)) {
            shape += (c > Tree::first_child(at) ? "," : "") + shape_at(tree, c);
        }
        shape += ")";
    }
    return shape;
}

} // namespace

std::string tree_shape(const Tree& tree) {
    // A tree without nodes is caught here because shape_at reads node 0 at once.
    return tree ? shape_at(tree, 0) : "null";
}
