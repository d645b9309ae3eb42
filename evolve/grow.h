#pragma once
// Random programs: one grown tree, or a whole population of them.

#include "evolve/population.h"
#include "evolve/random.h"
#include "programs/tree.h"

// A tree of at most `depth` levels, or no tree (and no draw) when depth < 1.
// Draws, depth first: the kind coin (only when depth >= 2), then a terminal's
// colour coin and code, or a function's code and, for BLOCK and REPEAT_2..10,
// its child count random_range(2, max_child) (below 2 acts as 2). IF_PEN_UP
// and IF_PEN_DOWN get two children; REPEAT_50 and REPEAT_100 none.
Tree grow_tree(RandomStream& random, int depth, int max_child, double pfnode, double pcolor);

// Gives every lifer, in index order, a tree grown from the population's
// settings. The fitness values are left alone.
void random_population(RandomStream& random, Population* pop);
