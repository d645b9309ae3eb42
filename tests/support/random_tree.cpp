/*
 * Grows a random tree from the root down, passing a TreeBuilder each node as it is chosen. The
 * depth and node limits decide where only terminals may follow, and each open is matched by a
 * close once its children are in.
 */
#include "tests/support/random_tree.h"

#include "programs/ops.h"

namespace {

struct Grower {
    std::mt19937& rng;
    const RandomTreeOptions& options;
    TreeBuilder builder;
    int nodes = 0;

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    int child_count() {
        // Mostly small blocks, now and then a wide one, so that wide nodes
        // show up without the trees growing huge.
        if (std::bernoulli_distribution(0.05)(rng)) {
            return pick(0, options.max_children);
        }
        return pick(0, 4);
    }

    void grow(int depth) {
        ++nodes;
        // Past max_nodes the blocks already open still fill up with terminals, so a tree can end
        // larger than that limit.
        bool function = depth < options.max_depth && nodes < options.max_nodes &&
                        std::bernoulli_distribution(options.function_share)(rng);
        const int op =
            function ? pick(kLastTerminalCode + 1, kLastOpCode) : pick(1, kLastTerminalCode);
        if (!function) {
            builder.add(TERMINAL, op);
            return;
        }
        const int count = child_count();
        builder.open(FUNCTION, op);
        for (int i = 0; i < count; ++i) {
            grow(depth + 1);
        }
        builder.close();
    }
};

} // namespace

Tree random_tree(std::mt19937& rng, const RandomTreeOptions& options) {
    Grower grower{rng, options, {}};
    // The root counts as level 1, so max_depth = 1 gives a single terminal.
    grower.grow(1);
    return grower.builder.finish();
}
