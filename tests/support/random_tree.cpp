#include "tests/support/random_tree.h"

#include "programs/ops.h"

namespace {

struct Grower {
    std::mt19937& rng;
    const RandomTreeOptions& options;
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

    ExprNode* grow(int depth) {
        ++nodes;
        bool function = depth < options.max_depth && nodes < options.max_nodes &&
                        std::bernoulli_distribution(options.function_share)(rng);
        ExprNode* node = new_expr_node(function ? FUNCTION : TERMINAL);
        node->op = static_cast<std::int8_t>(function ? pick(kLastTerminalCode + 1, kLastOpCode)
                                                     : pick(1, kLastTerminalCode));
        if (!function) {
            return node;
        }
        int count = child_count();
        node->num_children = static_cast<std::int16_t>(count);
        if (count > 0) {
            node->children = new_child_array(count);
            for (int i = 0; i < count; ++i) {
                node->children[i] = grow(depth + 1);
                node->children[i]->parent_slot = &node->children[i];
            }
        }
        return node;
    }
};

} // namespace

ExprTree random_tree(std::mt19937& rng, const RandomTreeOptions& options) {
    Grower grower{rng, options};
    return ExprTree(grower.grow(1));
}
