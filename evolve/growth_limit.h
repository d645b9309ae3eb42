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
// A function node is one of the function codes, drawn alike, with the children
// the operation table gives it: (2 + max_child) / 2 on average for the many
// (BLOCK, REPEAT_2 to REPEAT_10), two for the IFs, none for REPEAT_50 and 100.
double expected_grown_nodes(const PopParams& params);

// Empty when a population can be grown with these settings; otherwise the
// alert that says why not and what to lower.
std::string grown_size_problem(const PopParams& params);
