#include "evolve/genetic_ops.h"

#include "evolve/grow.h"
#include "programs/tree_check.h"

namespace {

void put_in_place(ExprNode* node, ExprNode** slot) {
    *slot = node;
    node->parent_slot = slot;
}

// Frees a subtree that has already been replaced in its tree.
void discard(ExprNode* subtree) {
    subtree->parent_slot = nullptr;
    free_expr_tree(subtree);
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

void apply_crossover(ExprNode** a, ExprNode** b, ExprTree fresh, const CrossoverPlan& plan) {
    (*a)->parent_slot = a;
    (*b)->parent_slot = b;
    ExprNode* pa = planned_point(*a, plan.function_nodes, plan.point_a);
    ExprNode* pb = planned_point(*b, plan.function_nodes, plan.point_b);
    ExprNode** slot_a = pa->parent_slot;
    ExprNode** slot_b = pb->parent_slot;
    if (!fresh) {
        put_in_place(pb, slot_a);
        put_in_place(pa, slot_b);
    } else if (plan.fresh_in_a) {
        put_in_place(pa, slot_b);
        put_in_place(fresh.release(), slot_a);
        discard(pb);
    } else {
        put_in_place(pb, slot_a);
        put_in_place(fresh.release(), slot_b);
        discard(pa);
    }
    assert_tree(*a, a);
    assert_tree(*b, b);
}

void crossover(RandomStream& random, ExprNode** a, ExprNode** b, ExprTree fresh, double pfnode) {
    const CrossoverPlan plan =
        plan_crossover(random, tree_counts(*a), tree_counts(*b), fresh != nullptr, pfnode);
    apply_crossover(a, b, std::move(fresh), plan);
}

MatePlan plan_mate(RandomStream& random, const Population& pop, const TreeCounts& a,
                   const TreeCounts& b) {
    MatePlan plan{};
    const PopParams& params = pop.params;
    plan.cross = random.flip(params.pcross);
    if (plan.cross) {
        if (random.flip(params.pmutate)) {
            plan.fresh = grow_tree(random, params.max_depth / 2, params.max_child, params.pfnode,
                                   params.pcolor);
        }
        plan.crossover = plan_crossover(random, a, b, plan.fresh != nullptr, params.pfnode);
    }
    return plan;
}

void carry_out_mate(MatePlan plan, const Lifer& a, const Lifer& b, Lifer* first, Lifer* second,
                    TreeBlockWriter* blocks) {
    const auto copy = [blocks](const ExprNode* root) {
        return blocks ? blocks->copy(root) : copy_expr_tree(root);
    };
    // Both copies are made before either destination lets go of its program,
    // in case a destination is also a parent.
    ExprTree from_a = copy(a.program);
    ExprTree from_b = copy(b.program);
    if (blocks && plan.fresh) {
        plan.fresh = blocks->copy(plan.fresh.get());
    }
    set_lifer_program(first, std::move(from_b));
    set_lifer_program(second, std::move(from_a));
    if (plan.cross) {
        apply_crossover(&second->program, &first->program, std::move(plan.fresh), plan.crossover);
    }
}

void mate(RandomStream& random, const Population& pop, const Lifer& a, const Lifer& b, Lifer* first,
          Lifer* second) {
    MatePlan plan = plan_mate(random, pop, tree_counts(a.program), tree_counts(b.program));
    carry_out_mate(std::move(plan), a, b, first, second);
}

int mutate_program(RandomStream& random, ExprNode** holder, int depth, int max_child, double pfnode,
                   double pcolor) {
    ExprTree fresh = grow_tree(random, depth, max_child, pfnode, pcolor);
    if (!fresh) {
        return 0;
    }
    (*holder)->parent_slot = holder;
    ExprNode* point = choose_point(random, *holder, random.flip(pfnode));
    put_in_place(fresh.release(), point->parent_slot);
    discard(point);
    assert_tree(*holder, holder);
    return 1;
}
