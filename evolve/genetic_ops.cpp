/*
 * Recombines programs by splicing whole subtrees, with the random draws kept apart from the tree
 * work. A plan holds coins and point indices; these become tree positions only when the plan is
 * carried out, so the parents must not change in between. crossed builds new trees and leaves its
 * inputs alone, and both crossover and mate rest on it. mutate_program uses no plan and edits its
 * program in place.
 */
#include "evolve/genetic_ops.h"

#include "evolve/grow.h"
#include "programs/tree_check.h"

#include <utility>

namespace {

// The point of a tree that a crossover plan names. A single terminal has no
// function node: its empty range drew nothing (index 0), and the selection
// falls through to the terminal itself.
int planned_point(const Tree& tree, bool function_nodes, int index) {
    return function_nodes ? nth_function_node(tree, index) : nth_node(tree, index);
}

// The upper bound is the last pre-order index: a tree of 7 nodes, 3 of them functions, draws 0 to
// 2 among functions and 0 to 6 among all.
int choose_point(RandomStream& random, const Tree& tree, bool function_nodes) {
    const int count = function_nodes ? count_function_nodes(tree) : count_nodes(tree);
    return planned_point(tree, function_nodes, random.random_range(0, count - 1));
}

} // namespace

TreeCounts tree_counts(const Tree& tree) {
    return {count_nodes(tree), count_function_nodes(tree)};
}

// The order of the draws is fixed, since each one moves the stream on for those after it: kind
// coin, point in a, point in b, fresh coin. Without a fresh subtree the && stops short and the
// last coin is not drawn.
CrossoverPlan plan_crossover(RandomStream& random, const TreeCounts& a, const TreeCounts& b,
                             bool with_fresh, double pfnode) {
    CrossoverPlan plan{};
    plan.function_nodes = random.flip(pfnode);
    plan.point_a = random.random_range(0, (plan.function_nodes ? a.function_nodes : a.nodes) - 1);
    plan.point_b = random.random_range(0, (plan.function_nodes ? b.function_nodes : b.nodes) - 1);
    plan.fresh_in_a = with_fresh && random.flip(0.5);
    return plan;
}

namespace {

// The trees a crossover makes of a and b, which it only reads: what becomes
// of a, then what becomes of b.
std::pair<Tree, Tree> crossed(const Tree& a, const Tree& b, const Tree& fresh,
                              const CrossoverPlan& plan) {
    const int pa = planned_point(a, plan.function_nodes, plan.point_a);
    const int pb = planned_point(b, plan.function_nodes, plan.point_b);
    if (!fresh) {
        return {a.spliced(pa, b, pb), b.spliced(pb, a, pa)};
    }
    // Here b's chosen subtree ends up in neither result; in the return below it is a's. Index 0 is
    // the root of fresh, so all of it goes in.
    if (plan.fresh_in_a) {
        return {a.spliced(pa, fresh, 0), b.spliced(pb, a, pa)};
    }
    return {a.spliced(pa, b, pb), b.spliced(pb, fresh, 0)};
}

} // namespace

void apply_crossover(Tree* a, Tree* b, const Tree& fresh, const CrossoverPlan& plan) {
    // Both results exist before either is stored, since each is made from the other's old tree.
    auto [into_a, into_b] = crossed(*a, *b, fresh, plan);
    *a = std::move(into_a);
    *b = std::move(into_b);
    assert_tree(*a);
    assert_tree(*b);
}

void crossover(RandomStream& random, Tree* a, Tree* b, const Tree& fresh, double pfnode) {
    const CrossoverPlan plan =
        plan_crossover(random, tree_counts(*a), tree_counts(*b), static_cast<bool>(fresh), pfnode);
    apply_crossover(a, b, fresh, plan);
}

MatePlan plan_mate(RandomStream& random, const Population& pop, const TreeCounts& a,
                   const TreeCounts& b) {
    MatePlan plan{};
    const PopParams& params = pop.params;
    plan.cross = random.flip(params.pcross);
    if (plan.cross) {
        // The halving is in whole numbers: a max_depth of 9 grows at most 4 levels, while 1 gives
        // 0, so no tree comes back and the crossing is a plain swap.
        if (random.flip(params.pmutate)) {
            plan.fresh = grow_tree(random, params.max_depth / 2, params.max_child, params.pfnode,
                                   params.pcolor);
        }
        plan.crossover = plan_crossover(random, a, b, static_cast<bool>(plan.fresh), params.pfnode);
    }
    return plan;
}

void carry_out_mate(const MatePlan& plan, const Lifer& a, const Lifer& b, Lifer* first,
                    Lifer* second) {
    // Both children are made before either destination lets go of its
    // program, in case a destination is also a parent.
    auto [from_a, from_b] = plan.cross ? crossed(a.program, b.program, plan.fresh, plan.crossover)
                                       : std::pair<Tree, Tree>(a.program, b.program);
    first->program = std::move(from_b);
    second->program = std::move(from_a);
    if (plan.cross) {
        assert_tree(first->program);
        assert_tree(second->program);
    }
}

void mate(RandomStream& random, const Population& pop, const Lifer& a, const Lifer& b, Lifer* first,
          Lifer* second) {
    const MatePlan plan = plan_mate(random, pop, tree_counts(a.program), tree_counts(b.program));
    carry_out_mate(plan, a, b, first, second);
}

int mutate_program(RandomStream& random, Tree* program, int depth, int max_child, double pfnode,
                   double pcolor) {
    const Tree fresh = grow_tree(random, depth, max_child, pfnode, pcolor);
    if (!fresh) {
        return 0;
    }
    // The coin is an argument, so it is flipped before choose_point draws the index. A program of
    // a single terminal is replaced whole, whichever way the coin falls.
    const int point = choose_point(random, *program, random.flip(pfnode));
    program->replace(point, fresh);
    assert_tree(*program);
    return 1;
}
