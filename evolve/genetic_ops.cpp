#include "evolve/genetic_ops.h"

#include "evolve/grow.h"

namespace {

void put_in_place(ExprNode* node, ExprNode** slot) {
    *slot = node;
    node->parent_slot = slot;
}

// The point of a tree that a crossover plan names. A single terminal has no
// function node: its empty range drew nothing (index 0), and the selection
// falls through to the terminal itself.
ExprNode* planned_point(ExprNode* root, bool function_nodes, int index) {
    return function_nodes ? nth_function_node(root, index) : nth_node(root, index);
}

ExprNode* choose_point(RandomStream& random, ExprNode* root, bool function_nodes) {
    const int count = function_nodes ? count_function_nodes(root) : count_nodes(root);
    return planned_point(root, function_nodes, random.random_range(0, count - 1));
}

} // namespace

TreeCounts tree_counts(const ExprNode* root) {
    return {count_nodes(root), count_function_nodes(root)};
}

CrossoverPlan plan_crossover(RandomStream& random, const TreeCounts& a, const TreeCounts& b,
                             bool with_fresh, double pfnode) {
    CrossoverPlan plan{};
    plan.function_nodes = random.flip(pfnode);
    plan.point_a = random.random_range(0, (plan.function_nodes ? a.function_nodes : a.nodes) - 1);
    plan.point_b = random.random_range(0, (plan.function_nodes ? b.function_nodes : b.nodes) - 1);
    plan.fresh_in_a = with_fresh && random.flip(0.5);
    return plan;
}

void apply_crossover(ExprNode** a, ExprNode** b, ExprNode* fresh, const CrossoverPlan& plan) {
    (*a)->parent_slot = a;
    (*b)->parent_slot = b;
    ExprNode* pa = planned_point(*a, plan.function_nodes, plan.point_a);
    ExprNode* pb = planned_point(*b, plan.function_nodes, plan.point_b);
    ExprNode** slot_a = pa->parent_slot;
    ExprNode** slot_b = pb->parent_slot;
    if (!fresh) {
        put_in_place(pb, slot_a);
        put_in_place(pa, slot_b);
        return;
    }
    ExprNode* discarded = nullptr;
    if (plan.fresh_in_a) {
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

void crossover(RandomStream& random, ExprNode** a, ExprNode** b, ExprNode* fresh, double pfnode) {
    const CrossoverPlan plan =
        plan_crossover(random, tree_counts(*a), tree_counts(*b), fresh != nullptr, pfnode);
    apply_crossover(a, b, fresh, plan);
}

MatePlan plan_mate(RandomStream& random, const Population& pop, const TreeCounts& a,
                   const TreeCounts& b) {
    MatePlan plan{};
    plan.cross = random.flip(pop.pcross);
    if (plan.cross) {
        if (random.flip(pop.pmutate)) {
            plan.fresh =
                grow_tree(random, pop.max_depth / 2, pop.max_child, pop.pfnode, pop.pcolor);
        }
        plan.crossover = plan_crossover(random, a, b, plan.fresh != nullptr, pop.pfnode);
    }
    return plan;
}

void carry_out_mate(const MatePlan& plan, const Lifer& a, const Lifer& b, Lifer* first,
                    Lifer* second) {
    ExprNode* from_a = copy_expr_tree(a.program);
    ExprNode* from_b = copy_expr_tree(b.program);
    from_a->parent_slot = &from_a;
    from_b->parent_slot = &from_b;
    if (plan.cross) {
        apply_crossover(&from_a, &from_b, plan.fresh, plan.crossover);
    }
    set_lifer_program(first, from_b);
    set_lifer_program(second, from_a);
}

void mate(RandomStream& random, const Population& pop, const Lifer& a, const Lifer& b, Lifer* first,
          Lifer* second) {
    const MatePlan plan = plan_mate(random, pop, tree_counts(a.program), tree_counts(b.program));
    carry_out_mate(plan, a, b, first, second);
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
