/*
 * Edits, builds and scans program trees held as flat prefix-order arrays. Replacing below the root
 * goes through the private spliced, which joins three ranges into a new array and then corrects
 * the ancestors' spans. TreeBuilder keeps a stack of open nodes to know whose child count to
 * raise. A span becomes right only at close, so each open needs its close before finish.
 */
#include "programs/tree.h"

#include "programs/ops.h"

#include <algorithm>
#include <cassert>

// Spans are lengths, not absolute ends, so the copied elements need no adjusting.
Tree Tree::subtree(int at) const {
    Tree part;
    part.nodes_.append(nodes_.begin() + at, nodes_.begin() + end(at));
    return part;
}

Tree Tree::spliced(int at, const Tree& source, int source_at) const {
    return spliced(at, source.nodes_.data() + source_at, source[source_at].size);
}

void Tree::replace(int at, const Tree& with) {
    if (at == 0) {
        nodes_ = with.nodes_;
        return;
    }
    // The slot still counts as one child, so the parent's child count stays true. spliced finishes
    // the new tree before the old one is dropped, so `with` may be this same tree.
    const TreeNode empty{EMPTY_SLOT, NO_OP, 0, 1};
    *this = with ? spliced(at, with.nodes_.data(), with.size()) : spliced(at, &empty, 1);
}

Tree Tree::spliced(int at, const TreeNode* first, int length) const {
    const TreeNode* from = nodes_.begin() + at;
    Tree made;
    made.nodes_.reserve(nodes_.size() - static_cast<std::size_t>((*this)[at].size) +
                        static_cast<std::size_t>(length));
    made.nodes_.append(nodes_.begin(), from);
    made.nodes_.append(first, first + length);
    made.nodes_.append(from + (*this)[at].size, nodes_.end());
    // The ancestors of `at` are the elements before it whose span covers it.
    const int delta = length - (*this)[at].size;
    // One child replaces one child, so only spans change: 4 elements in place of 2 add 2 to each
    // ancestor.
    for (int i = 0; i < at; ++i) {
        if (end(i) > at) {
            made.nodes_[static_cast<std::size_t>(i)].size += delta;
        }
    }
    return made;
}

void Tree::set_code(int at, int kind, int op) {
    TreeNode& node = nodes_[static_cast<std::size_t>(at)];
    node.kind = static_cast<std::int8_t>(kind);
    node.op = static_cast<std::int8_t>(op);
}

void TreeBuilder::push(TreeNode node) {
    if (!open_.empty()) {
        ++tree_.nodes_[static_cast<std::size_t>(open_.back())].children;
    }
    tree_.nodes_.push_back(node);
}

void TreeBuilder::add(int kind, int op) {
    push({static_cast<std::int8_t>(kind), static_cast<std::int8_t>(op), 0, 1});
}

void TreeBuilder::open(int kind, int op) {
    add(kind, op);
    // An index, not a pointer, because later appends may move the nodes.
    open_.push_back(tree_.size() - 1);
}

void TreeBuilder::add_empty_slot() {
    add(EMPTY_SLOT, NO_OP);
}

void TreeBuilder::add(const Tree& subtree) {
    if (!subtree) {
        add_empty_slot();
        return;
    }
    // Only the subtree's root counts as a child of the open node.
    push(subtree.root());
    tree_.nodes_.append(subtree.nodes_.begin() + 1, subtree.nodes_.end());
}

int TreeBuilder::open_children() const {
    return tree_[open_.back()].children;
}

void TreeBuilder::close() {
    const int at = open_.back();
    open_.pop_back();
    // Everything appended since the node is its subtree: at index 2 of 6 elements, the span is 4.
    tree_.nodes_[static_cast<std::size_t>(at)].size = tree_.size() - at;
}

void TreeBuilder::close_without_children() {
    const int at = open_.back();
    // Drops descendants of every level, so that close() gives the node a span of 1.
    tree_.nodes_.truncate(static_cast<std::size_t>(at) + 1);
    tree_.nodes_.back().children = 0;
    close();
}

Tree TreeBuilder::finish() {
    assert(open_.empty());
    Tree made = std::move(tree_);
    tree_ = Tree();
    return made;
}

int count_nodes(const Tree& tree) {
    return static_cast<int>(
        std::count_if(tree.nodes().begin(), tree.nodes().end(),
                      [](const TreeNode& node) { return node.kind != EMPTY_SLOT; }));
}

int count_function_nodes(const Tree& tree) {
    return static_cast<int>(
        std::count_if(tree.nodes().begin(), tree.nodes().end(),
                      [](const TreeNode& node) { return node.kind == FUNCTION; }));
}

int tree_depth(const Tree& tree) {
    // The ends of the subtrees the walk is inside of, innermost last.
    std::vector<int> inside;
    int deepest = 0;
    for (int at = 0; at < tree.size(); ++at) {
        // A function over two terminals has ends 3, 2, 3: at index 2 the first terminal's end is
        // popped before the second's is pushed, so the depth stays 2.
        while (!inside.empty() && inside.back() <= at) {
            inside.pop_back();
        }
        if (tree[at].kind == EMPTY_SLOT) {
            continue;
        }
        inside.push_back(tree.end(at));
        deepest = std::max(deepest, static_cast<int>(inside.size()));
    }
    return deepest;
}

namespace {

// Prefix order is the vector's order, so the walk that stopped at the nth
// counted node is a scan; past the last, it ends on the last node it visits.
template <class Counts> int nth_counted(const Tree& tree, int n, Counts counts) {
    int last = -1;
    for (int at = 0; at < tree.size(); ++at) {
        if (tree[at].kind == EMPTY_SLOT) {
            continue;
        }
        last = at;
        // n drops only on nodes that count; a negative n acts like 0.
        if (counts(tree[at]) && n-- <= 0) {
            return at;
        }
    }
    return last;
}

} // namespace

int nth_node(const Tree& tree, int n) {
    return nth_counted(tree, n, [](const TreeNode&) { return true; });
}

int nth_function_node(const Tree& tree, int n) {
    return nth_counted(tree, n, [](const TreeNode& node) { return node.kind == FUNCTION; });
}
