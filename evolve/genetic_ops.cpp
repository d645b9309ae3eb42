#include "evolve/genetic_ops.h"

#include "evolve/grow.h"

namespace {

// A single terminal has no function node: the empty range draws nothing and
// the selection falls through to the terminal itself.
ExprNode* choose_point(RandomStream& random, ExprNode* root, bool function_nodes) {
    if (function_nodes) {
        return nth_function_node(root, random.random_range(0, count_function_nodes(root) - 1));
    }
    return nth_node(root, random.random_range(0, count_nodes(root) - 1));
}

void put_in_place(ExprNode* node, ExprNode** slot) {
    *slot = node;
    node->parent_slot = slot;
}

} // namespace

void crossover(RandomStream& random, ExprNode** a, ExprNode** b, ExprNode* fresh, double pfnode) {
    (*a)->parent_slot = a;
    (*b)->parent_slot = b;
    const bool function_nodes = random.flip(pfnode);
    ExprNode* pa = choose_point(random, *a, function_nodes);
    ExprNode* pb = choose_point(random, *b, function_nodes);
    ExprNode** slot_a = pa->parent_slot;
    ExprNode** slot_b = pb->parent_slot;
    if (!fresh) {
        put_in_place(pb, slot_a);
        put_in_place(pa, slot_b);
        return;
    }
    ExprNode* discarded = nullptr;
    if (random.flip(0.5)) {
        put_in_place(pa, slot_b);
        put_in_place(fresh, slot_a);
        discarded = pb;
    } else {
        put_in_place(pb, slot_a);
        put_in_place(fresh, slot_b);
        discarded = pa;
    }
    discarded->parent_slot = nullptr;
    free_expr_tree(discarded);
}

void mate(RandomStream& random, const Population& pop, const Lifer& a, const Lifer& b, Lifer* first,
          Lifer* second) {
    ExprNode* from_a = copy_expr_tree(a.program);
    ExprNode* from_b = copy_expr_tree(b.program);
    from_a->parent_slot = &from_a;
    from_b->parent_slot = &from_b;
    if (random.flip(pop.pcross)) {
        ExprNode* fresh = nullptr;
        if (random.flip(pop.pmutate)) {
            fresh = grow_tree(random, pop.max_depth / 2, pop.max_child, pop.pfnode, pop.pcolor);
        }
        crossover(random, &from_a, &from_b, fresh, pop.pfnode);
    }
    set_lifer_program(first, from_b);
    set_lifer_program(second, from_a);
}

int mutate_program(RandomStream& random, ExprNode** holder, int depth, int max_child, double pfnode,
                   double pcolor) {
    ExprNode* fresh = grow_tree(random, depth, max_child, pfnode, pcolor);
    if (!fresh) {
        return 0;
    }
    (*holder)->parent_slot = holder;
    ExprNode* point = choose_point(random, *holder, random.flip(pfnode));
    put_in_place(fresh, point->parent_slot);
    point->parent_slot = nullptr;
    free_expr_tree(point);
    return 1;
}
