#pragma once
// Fitness of a run, scaling onto [0, 1], roulette-wheel choice of parents and
// the step that breeds one generation into another.

#include "evolve/population.h"
#include "evolve/random.h"
#include "interp/parallel_for.h"
#include "interp/turtle.h"

// The six weights of the fitness terms, each in [0, 1].
struct FitnessMultipliers {
    double fwdmult;
    double turnmult;
    double loopmult;
    double clrmult;
    double rptmult;
    double repmult;
};

FitnessMultipliers fitness_multipliers(const PopParams& params);

// Six counters of the run, each capped, normalised to at most 100 and
// weighted; 0 or more (at most 600 with every multiplier at 1).
double evaluate_fitness(const TurtleState& state, const FitnessMultipliers& multipliers);

// Maps the raw fitness linearly so that the worst lifers get 0 and the best 1,
// and sets fitness_sum. When every lifer scores the same, every weight is 1
// (fitness_sum is pop_size) so that each is as likely to be chosen.
void scale_population(Population* pop);

// One draw: the first lifer whose running sum of weights reaches the spin
// (so ties go to the lower index); the last lifer takes what rounding leaves.
int select_parent(RandomStream& random, const Population& pop);

// For each pair of target lifers (i - 1, i): two parents a then b from old,
// mated into the child of b at i - 1 and the child of a at i. The target's
// fitness values are left alone; programs it still holds are freed.
// The draws happen in this order on the calling thread; the copying and
// crossing of the pairs is shared out among threads and gives the same
// children whatever their number.
void breed_population(RandomStream& random, const Population& old, Population* next,
                      int threads = hardware_threads());
