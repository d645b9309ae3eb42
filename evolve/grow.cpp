#include "evolve/grow.h"

#include "programs/ops.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// num_children is 16 bits wide.
constexpr int kMostChildren = std::numeric_limits<std::int16_t>::max();

void grow_children(RandomStream& random, ExprNode* node, int count, int depth, int max_child,
                   double pfnode, double pcolor) {
    node->num_children = static_cast<std::int16_t>(count);
    node->children = new_child_array(count);
    for (int i = 0; i < count; ++i) {
        node->children[i] = grow_tree(random, depth, max_child, pfnode, pcolor).release();
        node->children[i]->parent_slot = &node->children[i];
    }
}

} // namespace

ExprTree grow_tree(RandomStream& random, int depth, int max_child, double pfnode, double pcolor) {
    if (depth < 1) {
        return nullptr;
    }
    const bool function = depth >= 2 && random.flip(pfnode);
    ExprTree node(new_expr_node(function ? FUNCTION : TERMINAL));
    if (!function) {
        const bool colour = random.flip(pcolor);
        node->op = static_cast<std::int8_t>(colour ? random.random_range(RED_1, BLU_64)
                                                   : random.random_range(PEN_UP, LEFT_90));
        return node;
    }
    node->op = static_cast<std::int8_t>(random.random_range(BLOCK, REPEAT_100));
    switch (op_entry(node->op)->children) {
    case OpChildren::Two:
        grow_children(random, node.get(), 2, depth - 1, max_child, pfnode, pcolor);
        break;
    case OpChildren::None:
        break;
    case OpChildren::Many: {
        const int count = random.random_range(2, std::min(max_child, kMostChildren));
        grow_children(random, node.get(), count, depth - 1, max_child, pfnode, pcolor);
        break;
    }
    }
    return node;
}

void random_population(RandomStream& random, Population* pop) {
    const PopParams& params = pop->params;
    for (int i = 0; i < params.pop_size; ++i) {
        set_lifer_program(&pop->lifers[i], grow_tree(random, params.max_depth, params.max_child,
                                                     params.pfnode, params.pcolor));
    }
}
