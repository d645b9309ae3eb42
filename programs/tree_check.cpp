/*
 * Verifies that a flat array of nodes really forms one tree, and compares two such arrays.
 * check_tree visits the elements in index order, testing each node's code and kind first and then
 * its span against its children. The first fault ends the check, and fail words it for the caller.
 */
#include "programs/tree_check.h"

#include "programs/ops.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Returns false so that a check can report and leave in one statement. op_name's text is copied
// into *why here, before another unknown code can overwrite its shared buffer.
bool fail(std::string* why, int index, const TreeNode& node, const std::string& fault) {
    if (why) {
        *why = "node " + std::to_string(index) + " (" + op_name(node.op) + "): " + fault;
    }
    return false;
}

bool check_node(const TreeNode& node, int index, std::string* why) {
    if (is_terminal_code(node.op)) {
        if (node.kind != TERMINAL) {
            return fail(why, index, node, "terminal code with kind " + std::to_string(node.kind));
        }
        if (node.children != 0) {
            return fail(why, index, node,
                        "terminal with " + std::to_string(node.children) + " children");
        }
    } else if (is_function_code(node.op)) {
        if (node.kind != FUNCTION) {
            return fail(why, index, node, "function code with kind " + std::to_string(node.kind));
        }
    } else {
        return fail(why, index, node, "code " + std::to_string(node.op) + " not in the table");
    }
    if (node.children < 0) {
        return fail(why, index, node, "negative child count");
    }
    return true;
}

// The children of `at` must tile its span exactly, each within the tree.
bool check_span(const Tree& tree, int at, std::string* why) {
    const TreeNode& node = tree[at];
    // Must come first: it keeps every child index below, being less than end(at), inside the tree.
    if (node.size < 1 || tree.end(at) > tree.size()) {
        return fail(why, at, node, "span " + std::to_string(node.size) + " leaves the tree");
    }
    int child = Tree::first_child(at);
    for (int i = 0; i < node.children; ++i) {
        if (child >= tree.end(at)) {
            return fail(why, at, node, "child " + std::to_string(i) + " lies outside its span");
        }
        if (tree[child].kind == EMPTY_SLOT) {
            return fail(why, at, node, "child " + std::to_string(i) + " is empty");
        }
        // A span below 1 would keep the walk from moving forward. The fault is reported against
        // the child, not the parent.
        if (tree[child].size < 1) {
            return fail(why, child, tree[child], "empty span");
        }
        child = tree.next_sibling(child);
    }
    // Also catches a last child that runs past its parent: a function of span 3 whose only child
    // has span 5 ends the walk at 6, not 3.
    if (child != tree.end(at)) {
        return fail(why, at, node, "children do not fill its span");
    }
    return true;
}

} // namespace

bool check_tree(const Tree& tree, std::string* why) {
    if (!tree) {
        if (why) {
            *why = "no program";
        }
        return false;
    }
    // Catches elements left over after the root's subtree, such as two terminals side by side,
    // where the root spans 1 of 2.
    if (tree.root().size != tree.size()) {
        return fail(why, 0, tree.root(), "root does not span the tree");
    }
    for (int at = 0; at < tree.size(); ++at) {
        if (!check_node(tree[at], at, why) || !check_span(tree, at, why)) {
            return false;
        }
    }
    return true;
}

bool trees_equal(const Tree& a, const Tree& b) {
    // Needed before the loop, which reads b at every index of a.
    if (a.size() != b.size()) {
        return false;
    }
    for (int at = 0; at < a.size(); ++at) {
        const TreeNode& x = a[at];
        const TreeNode& y = b[at];
        // In prefix order, equal child counts and spans at every index mean equal shapes, so no
        // recursion is needed.
        if (x.kind != y.kind || x.op != y.op || x.children != y.children || x.size != y.size) {
            return false;
        }
    }
    return true;
}

#ifndef NDEBUG
void assert_tree(const Tree& tree) {
    std::string why;
    if (!check_tree(tree, &why)) {
        std::fprintf(stderr, "malformed tree: %s\n", why.c_str());
        std::abort();
    }
}
#endif
