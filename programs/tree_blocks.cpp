/*
 * Hands out zeroed memory for tree copies from large shared blocks. A TreeBlockWriter cuts pieces
 * off its current block without locking and goes to TreeBlocks::take, which locks, only when a
 * piece does not fit. A writer keeps its place across recycle(), so it must not be used again
 * afterwards.
 */
#include "programs/tree_blocks.h"

#include "programs/error_log.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Large enough that taking a block is rare, small enough that a generation of
// a few small trees holds little.
constexpr std::size_t kBlockBytes = 64 * 1024;

#ifdef __SANITIZE_ADDRESS__
constexpr bool kLayOutInBlocks = false;
#else
constexpr bool kLayOutInBlocks = true;
#endif

} // namespace

TreeBlocks::Block TreeBlocks::take(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    // First fit; the bytes stay where they are when their owner moves between the lists, so
    // pointers handed out stay good.
    const auto fits = std::find_if(spare_.begin(), spare_.end(),
                                   [bytes](const Owned& block) { return block.size >= bytes; });
    if (fits != spare_.end()) {
        in_use_.push_back(std::move(*fits));
        spare_.erase(fits);
    } else {
        const std::size_t size = std::max(bytes, kBlockBytes);
        std::unique_ptr<std::byte[]> fresh(new (std::nothrow) std::byte[size]);
        if (!fresh) {
            fatal_error("out of memory\n");
        }
        in_use_.push_back({std::move(fresh), size});
    }
    return {in_use_.back().bytes.get(), in_use_.back().size};
}

void TreeBlocks::recycle() {
    const std::lock_guard lock(mutex_);
    for (Owned& block : in_use_) {
        // A block made for one oversized child array is not kept for later.
        if (block.size == kBlockBytes) {
            spare_.push_back(std::move(block));
        }
    }
    in_use_.clear();
}

void* TreeBlockWriter::allocate(std::size_t bytes) {
    // Rounds up to a multiple of ExprNode's alignment, so the next piece starts aligned: with
    // alignment 8, 13 bytes take 16.
    bytes = (bytes + alignof(ExprNode) - 1) / alignof(ExprNode) * alignof(ExprNode);
    // What is left of the old block stays unused until recycle().
    if (bytes > left_) {
        const TreeBlocks::Block block = blocks_->take(bytes);
        next_ = block.start;
        left_ = block.size;
    }
    void* at = next_;
    next_ += bytes;
    left_ -= bytes;
    // A reused block still holds the last generation's nodes, so each piece is cleared.
    return std::memset(at, 0, bytes);
}

ExprTree TreeBlockWriter::copy(const ExprNode* root) {
    if (!kLayOutInBlocks) {
        return copy_expr_tree(root);
    }
    return copy_expr_tree_with(
        root,
        [this](int kind) {
            auto* node = static_cast<ExprNode*>(allocate(sizeof(ExprNode)));
            node->kind = static_cast<std::int8_t>(kind);
            node->in_block = true;
            return node;
        },
        [this](int n) {
            // A node without children still gets an array of one null pointer.
            return static_cast<ExprNode**>(allocate(sizeof(ExprNode*) * std::max(n, 1)));
        });
}
