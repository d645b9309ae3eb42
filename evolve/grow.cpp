/*
 * Grows random programs by recursion, one call per node, adding nodes to the builder in prefix
 * order as they are drawn. The same stream state and settings therefore give the same tree. The
 * level budget shrinks by one per call, which ends the recursion even when pfnode is 1.
 */
#include "evolve/grow.h"

#include "programs/ops.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// A node's child count is 16 bits wide.
constexpr int kMostChildren = std::numeric_limits<std::int16_t>::max();

struct Grower {
    RandomStream& random;
    int max_child;
    double pfnode;
    double pcolor;
    TreeBuilder builder;

    // Adds a subtree of at most depth (>= 1) levels, drawing in prefix order.
    void grow(int depth) {
        // At depth 1 the test stops before the coin, so the last level holds terminals only and
        // costs no kind draw.
        const bool function = depth >= 2 && random.flip(pfnode);
        if (!function) {
            const bool colour = random.flip(pcolor);
            builder.add(TERMINAL, colour ? random.random_range(RED_1, BLU_64)
                                         : random.random_range(PEN_UP, LEFT_90));
            return;
        }
        const int op = random.random_range(BLOCK, REPEAT_100);
        int count = 0;
        switch (op_entry(op)->children) {
        case OpChildren::Two:
            count = 2;
            break;
        case OpChildren::None:
            break;
        case OpChildren::Many:
            // The cap keeps the count within the node's 16 bits: a max_child of 40000 draws from 2
            // to 32767.
            count = random.random_range(2, std::min(max_child, kMostChildren));
            break;
        }
        // What is added before close becomes a child of this node; a code without children is
        // closed empty.
        builder.open(FUNCTION, op);
        for (int i = 0; i < count; ++i) {
            grow(depth - 1);
        }
        builder.close();
    }
};

} // namespace

Tree grow_tree(RandomStream& random, int depth, int max_child, double pfnode, double pcolor) {
    if (depth < 1) {
        return {};
    }
    Grower grower{random, max_child, pfnode, pcolor, {}};
    grower.grow(depth);
    return grower.builder.finish();
}

void random_population(RandomStream& random, Population* pop) {
    const PopParams& params = pop->params;
    // One lifer after another, since all the trees draw from one stream.
    for (int i = 0; i < params.pop_size; ++i) {
        pop->lifers[i].program =
            grow_tree(random, params.max_depth, params.max_child, params.pfnode, params.pcolor);
    }
}
