#pragma once
// The storage of a tree's elements: one allocation, grown and copied as raw
// memory, since a node is 8 plain bytes. Running out of memory for tree
// nodes ends the process ("fatal - out of memory", exit code 2) instead of
// throwing: no caller could go on without the tree.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct TreeNode {
    std::int8_t kind;      // TERMINAL, FUNCTION or EMPTY_SLOT
    std::int8_t op;        // operation code
    std::int16_t children; // child slots directly under it, empty ones included
    std::int32_t size;     // elements of its subtree, itself included
};

class TreeNodes {
public:
    TreeNodes() = default;
    TreeNodes(std::initializer_list<TreeNode> nodes);
    TreeNodes(const TreeNodes& other);
    TreeNodes(TreeNodes&& other) noexcept { swap(other); }
    // Keeps its own allocation when that is large enough.
    TreeNodes& operator=(const TreeNodes& other);
    TreeNodes& operator=(TreeNodes&& other) noexcept {
        swap(other);
        return *this;
    }
    ~TreeNodes();
    void swap(TreeNodes& other) noexcept;

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    TreeNode* data() { return nodes_; }
    const TreeNode* data() const { return nodes_; }
    const TreeNode* begin() const { return nodes_; }
    const TreeNode* end() const { return nodes_ + size_; }
    TreeNode& operator[](std::size_t at) { return nodes_[at]; }
    const TreeNode& operator[](std::size_t at) const { return nodes_[at]; }
    const TreeNode& front() const { return nodes_[0]; }
    TreeNode& back() { return nodes_[size_ - 1]; }

    // Room for count elements in all, so that appending up to there
    // allocates nothing.
    void reserve(std::size_t count);
    void push_back(TreeNode node) {
        if (size_ == capacity_) {
            make_room(size_ + 1);
        }
        nodes_[size_++] = node;
    }
    void append(const TreeNode* first, const TreeNode* last);
    void pop_back() { --size_; }
    // Drops the elements from count on.
    void truncate(std::size_t count) { size_ = count; }

private:
    // Room for at least count, doubling, as a vector grows.
    void make_room(std::size_t count);

    TreeNode* nodes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Where tree nodes take their memory from, for tests that make it run out;
// what the function returns is given back with ::operator delete. Null
// restores the nothrow ::operator new.
using TreeNodeMemory = void* (*)(std::size_t bytes);
void set_tree_node_memory(TreeNodeMemory memory);
