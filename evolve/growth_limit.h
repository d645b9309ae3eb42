#pragma once
// How many nodes growing a population is expected to make, and the settings
// refused because of it. Every function node grows a number of children, so
// a tree's size is a power of its depth: 30 children at depth 9 would ask for
// billions of nodes, and asking for them would end in "fatal - out of memory".

#include "evolve/population.h"

#include <string>

// Past this the two populations of a window take gigabytes.
inline constexpr double kMaxGrownNodes = 5e6;

// The mean number of nodes that random_population makes for these settings,
// or some figure above kMaxGrownNodes once it passes that.
// A function node is one of the nine function codes, drawn alike: BLOCK and
// REPEAT_2 to REPEAT_10 have (2 + max_child) / 2 children on average, the two
// IFs have two, REPEAT_50 and REPEAT_100 none.
double expected_grown_nodes(const PopParams& params);

// Empty when a population can be grown with these settings; otherwise the
// alert that says why not and what to lower.
std::string grown_size_problem(const PopParams& params);
