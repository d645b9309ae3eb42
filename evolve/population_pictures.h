#pragma once
// Every lifer's picture and raw fitness, made on several threads. Each worker
// runs on its own copy of the turtle and its own scratch space; nothing here
// draws from the random stream, and the results do not depend on the number
// of threads.

#include "evolve/fitness.h"
#include "evolve/population.h"
#include "interp/cell_raster.h"
#include "interp/move_log.h"
#include "interp/turtle.h"

// One lifer: its picture into *cell, or with no cell one measure run (the
// counters are the same); the state then holds the run's counters. A lifer
// without a program gets a white cell and a turtle that did nothing, at its
// origin. log is scratch space.
void make_lifer_picture(TurtleState* state, const Lifer& lifer, MoveLog* log, CellImage* cell);

#include <vector>

// make_lifer_picture for every lifer i into cells[i] (no cells at all: none
// for any lifer), and its fitness = evaluate_fitness of the run. state gives the initial values and
// step limit and is left as the last lifer's run leaves it, as if the lifers had been run in order.
void make_population_pictures(Population* pop, TurtleState* state,
                              const FitnessMultipliers& multipliers, CellImage* const* cells,
                              int threads);
