#pragma once
// Subtree crossover, mating of two parents and mutation of one program, each
// a splice of index ranges. In Debug builds every tree an operation leaves is
// checked, and a malformed one stops the program there.

#include "evolve/population.h"
#include "evolve/random.h"
#include "programs/tree.h"

// One pfnode coin for both trees, then a point in a's tree and one in b's
// (among function nodes when the coin is true, else among all nodes). With
// no fresh subtree the two points swap places. With one, a 0.5 coin: true
// moves a's point into b's place and fresh into a's; false moves b's point
// into a's place and fresh into b's. The displaced subtree is dropped.
// The trees must be distinct.
void crossover(RandomStream& random, Tree* a, Tree* b, const Tree& fresh, double pfnode);

// Mating in two parts: first every draw (plan_mate, which also grows the
// fresh subtree), then the copying and crossing, which draws nothing
// (carry_out_mate). Breeding draws for all pairs in order and then builds
// the children on several threads.

// What crossover's selection of points needs of each tree.
struct TreeCounts {
    int nodes;
    int function_nodes;
};
TreeCounts tree_counts(const Tree& tree);

// The draws of one crossover, in crossover's order.
struct CrossoverPlan {
    bool function_nodes; // the pfnode coin
    int point_a;         // pre-order index among the chosen kind of nodes
    int point_b;
    bool fresh_in_a; // the 0.5 coin (drawn only with a fresh subtree)
};
CrossoverPlan plan_crossover(RandomStream& random, const TreeCounts& a, const TreeCounts& b,
                             bool with_fresh, double pfnode);
void apply_crossover(Tree* a, Tree* b, const Tree& fresh, const CrossoverPlan& plan);

struct MatePlan {
    bool cross; // the pcross coin
    Tree fresh; // grown when the pmutate coin was true
    CrossoverPlan crossover;
};
// mate's draws for parents whose trees have these counts.
MatePlan plan_mate(RandomStream& random, const Population& pop, const TreeCounts& a,
                   const TreeCounts& b);
// mate's trees from the plan; parents are only read, so pairs may be carried
// out at the same time as long as their destinations differ.
void carry_out_mate(const MatePlan& plan, const Lifer& a, const Lifer& b, Lifer* first,
                    Lifer* second);

// Copies both parents; with the pcross coin crosses the copies, bringing in a
// tree grown to max_depth / 2 when the pmutate coin is also true. The child
// made from b goes to first, the one made from a to second; nothing else of
// the destinations is touched (the programs they held are dropped). Both
// parents must hold programs; they may be the same lifer.
void mate(RandomStream& random, const Population& pop, const Lifer& a, const Lifer& b, Lifer* first,
          Lifer* second);

// Grows a tree of `depth` levels and puts it in place of a point of the
// program (the point chosen after the tree is grown, with a pfnode coin as
// in crossover). 1 when the program changed; 0, with nothing drawn and
// nothing changed, when depth < 1.
int mutate_program(RandomStream& random, Tree* program, int depth, int max_child, double pfnode,
                   double pcolor);
