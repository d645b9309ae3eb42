/*
 * A growable array of TreeNode that copies its elements with memcpy. Every allocation goes through
 * allocate_nodes, which uses a replaceable function and treats a null result as fatal.
 */
#include "programs/tree_nodes.h"

#include "programs/error_log.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

void* new_nodes(std::size_t bytes) {
    return ::operator new(bytes, std::nothrow);
}

TreeNodeMemory node_memory = new_nodes;

TreeNode* allocate_nodes(std::size_t count) {
    void* nodes = node_memory(count * sizeof(TreeNode));
    if (!nodes) {
        fatal_error("out of memory\n");
    }
    return static_cast<TreeNode*>(nodes);
}

// Unsized, as clang declares the sized form only with -fsized-deallocation.
void free_nodes(TreeNode* nodes) {
    ::operator delete(nodes);
}

} // namespace

// Null restores the default. A replacement must return memory that ::operator delete can free,
// since free_nodes uses it for every array.
void set_tree_node_memory(TreeNodeMemory memory) {
    node_memory = memory ? memory : new_nodes;
}

TreeNodes::TreeNodes(std::initializer_list<TreeNode> nodes) {
    append(nodes.begin(), nodes.end());
}

TreeNodes::TreeNodes(const TreeNodes& other) {
    append(other.begin(), other.end());
}

TreeNodes& TreeNodes::operator=(const TreeNodes& other) {
    if (this != &other) {
        // Keeps the old allocation when it is large enough; with size 0, growing copies none of
        // the old nodes.
        size_ = 0;
        append(other.begin(), other.end());
    }
    return *this;
}

TreeNodes::~TreeNodes() {
    free_nodes(nodes_);
}

void TreeNodes::swap(TreeNodes& other) noexcept {
    std::swap(nodes_, other.nodes_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
}

void TreeNodes::reserve(std::size_t count) {
    if (count <= capacity_) {
        return;
    }
    TreeNode* grown = allocate_nodes(count);
    if (size_ > 0) {
        std::memcpy(grown, nodes_, size_ * sizeof(TreeNode));
    }
    free_nodes(nodes_);
    nodes_ = grown;
    capacity_ = count;
}

void TreeNodes::make_room(std::size_t count) {
    if (count > capacity_) {
        // Doubling keeps repeated push_back cheap: one more than 4 gives room for 8, while ten
        // more gives exactly 14.
        reserve(std::max(count, 2 * capacity_));
    }
}

void TreeNodes::append(const TreeNode* first, const TreeNode* last) {
    const auto count = static_cast<std::size_t>(last - first);
    if (count == 0) {
        return;
    }
    // May free the old array, so the range must not lie inside this one.
    make_room(size_ + count);
    std::memcpy(nodes_ + size_, first, count * sizeof(TreeNode));
    size_ += count;
}
