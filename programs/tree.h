#pragma once
// The expression tree of a turtle program, as a value: its nodes in one
// allocation in prefix order, each knowing how many elements its subtree
// spans, so a subtree is the index range [at, end(at)), copying is one copy
// of memory and crossover is a splice.
//
// A child slot that holds no node (a damaged or punched tree) is an element
// of kind EMPTY_SLOT spanning itself alone; counts, depth and the nth-node
// walks skip it. A tree with no elements is no program.

#include "programs/tree_nodes.h"

#include <utility>
#include <vector>

class Tree {
public:
    Tree() = default;
    // The nodes as given, unchecked (check_tree says whether they form a tree).
    explicit Tree(TreeNodes nodes) : nodes_(std::move(nodes)) {}
    Tree(const Tree&) = default;
    Tree(Tree&& other) noexcept = default;
    Tree& operator=(Tree other) noexcept {
        swap(other);
        return *this;
    }
    ~Tree() = default;
    void swap(Tree& other) noexcept { nodes_.swap(other.nodes_); }

    // True when it holds a program.
    explicit operator bool() const { return !nodes_.empty(); }
    // Elements, empty slots included.
    int size() const { return static_cast<int>(nodes_.size()); }
    const TreeNode& operator[](int at) const { return nodes_[static_cast<std::size_t>(at)]; }
    const TreeNode& root() const { return nodes_.front(); }
    const TreeNodes& nodes() const { return nodes_; }

    // One past the last element of the subtree at `at`.
    int end(int at) const { return at + (*this)[at].size; }
    // The first child of `at` is at + 1; each next one starts where the one
    // before ends.
    static int first_child(int at) { return at + 1; }
    int next_sibling(int child) const { return end(child); }

    Tree subtree(int at) const;
    // A copy with the subtree of `source` at source_at in place of the
    // subtree at `at`, made in one allocation.
    Tree spliced(int at, const Tree& source, int source_at) const;
    // Puts `with` in place of the subtree at `at`; with no tree, a child's
    // place becomes an empty slot and the root's leaves no program.
    void replace(int at, const Tree& with);
    // Rewrites one node's kind and code, leaving the shape alone (damaged
    // trees for tests and fuzzing; a loader's repair).
    void set_code(int at, int kind, int op);

private:
    friend class TreeBuilder;
    Tree spliced(int at, const TreeNode* first, int length) const;
    TreeNodes nodes_;
};

// Makes a tree in prefix order: every node is added under the innermost open
// function node, and a function node takes children until it is closed.
class TreeBuilder {
public:
    // A node that takes no children (a terminal, or a function left empty).
    void add(int kind, int op);
    void open(int kind, int op);
    void add_empty_slot();
    void add(const Tree& subtree);
    // Children the innermost open node has so far.
    int open_children() const;
    void close();
    // Closes the innermost open node with none of the children it was given.
    void close_without_children();
    bool all_closed() const { return open_.empty(); }
    // What was made; everything must be closed. The builder is left empty.
    Tree finish();

private:
    void push(TreeNode node);

    Tree tree_;
    std::vector<int> open_;
};

int count_nodes(const Tree& tree);
int count_function_nodes(const Tree& tree);
// Levels of the tree, the root counting as one; 0 for no tree.
int tree_depth(const Tree& tree);
// The index of the nth node (from 0) in prefix order, empty slots skipped, or
// the last node when there are no more than n; among function nodes alone
// for nth_function_node, falling back to the last node of any kind.
int nth_node(const Tree& tree, int n);
int nth_function_node(const Tree& tree, int n);
