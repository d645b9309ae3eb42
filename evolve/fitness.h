#pragma once
// Fitness of a run and its scaling onto [0, 1].

#include "evolve/population.h"
#include "interp/turtle.h"

// Six counters of a run, each capped, normalised to at most 100 and
// weighted; 0 or more (at most 600 with every multiplier at 1).
double evaluate_fitness(const TurtleCounters& counters, const FitnessMultipliers& multipliers);

// Maps the raw fitness linearly so that the worst lifers get 0 and the best 1,
// and sets fitness_sum. When every lifer scores the same, every weight is 1
// (fitness_sum is pop_size) so that each is as likely to be chosen.
void scale_population(Population* pop);
