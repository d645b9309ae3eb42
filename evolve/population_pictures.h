#pragma once
// Every lifer's picture and raw fitness, made on several threads. Each worker
// runs on its own copy of the turtle and its own scratch space; nothing here
// draws from the random stream, and the results do not depend on the number
// of threads.

#include "evolve/fitness.h"
#include "evolve/population.h"
#include "interp/cell_raster.h"
#include "interp/turtle.h"

#include <vector>

// For every lifer i: its picture into *cells[i] and fitness = evaluate_fitness
// of its run. With no cells at all, or a null cells[i], the fitness comes from
// one measure run alone (the counters are the same). A lifer without a
// program gets a white cell and the fitness of a turtle that did nothing.
// state gives the initial values and step limit and is left as the last
// lifer's run leaves it, as if the lifers had been run in order.
void make_population_pictures(Population* pop, TurtleState* state,
                              const FitnessMultipliers& multipliers, CellImage* const* cells,
                              int threads);
