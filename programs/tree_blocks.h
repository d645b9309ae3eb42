#pragma once
// The contiguous blocks a generation's trees are laid out in. Breeding copies
// every tree of a generation into them, each node followed by its child array
// and then its children in order, so that a later copy, count or run walks
// memory in order. Their nodes are never freed one by one: freeing the
// generation's trees hands every block back at once for the next generation
// bred into the same population to reuse, so a long session's memory holds
// what its largest generations needed and no more.

#include "programs/expr_node.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class TreeBlocks {
public:
    TreeBlocks() = default;
    TreeBlocks(const TreeBlocks&) = delete;
    TreeBlocks& operator=(const TreeBlocks&) = delete;

    struct Block {
        std::byte* start;
        std::size_t size;
    };
    // A block of at least `bytes`, a spare one when there is one. Safe to call
    // from several threads at once.
    Block take(std::size_t bytes);
    // Every block back to be reused. No tree may still hold a node in them.
    void recycle();

private:
    struct Owned {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };
    std::mutex mutex_;
    std::vector<Owned> in_use_;
    std::vector<Owned> spare_;
};

// One thread's place in a TreeBlocks; threads that breed into the same
// generation each have their own.
class TreeBlockWriter {
public:
    explicit TreeBlockWriter(TreeBlocks& blocks) : blocks_(&blocks) {}

    // A copy of the tree whose nodes and child arrays all lie in the blocks,
    // marked in_block. Under AddressSanitizer every node stays its own
    // allocation instead, so that every leak is still seen.
    ExprTree copy(const ExprNode* root);

private:
    void* allocate(std::size_t bytes);

    TreeBlocks* blocks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};
