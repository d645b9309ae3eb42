#pragma once
// Roulette-wheel choice of parents and the step that breeds one generation
// into another.

#include "evolve/lineage.h"
#include "evolve/population.h"
#include "evolve/random.h"
#include "parallel/parallel_for.h"

// One draw: the first lifer whose running sum of weights reaches the spin
// (so ties go to the lower index); the last lifer takes what rounding leaves.
int select_parent(RandomStream& random, const Population& pop);

// For each pair of target lifers (i - 1, i): two parents a then b from old,
// mated into the child of b at i - 1 and the child of a at i. The target's
// fitness values are left alone; programs it still holds are dropped.
// The draws happen in this order on the calling thread; the copying and
// crossing of the pairs is shared out among threads and gives the same
// children whatever their number.
// With a lineage, it gets one entry per target lifer, read off the draws
// already made (no draw more); a lifer no pair reaches (the last of an odd
// count) keeps the default entry.
void breed_population(RandomStream& random, const Population& old, Population* next,
                      int threads = hardware_threads(), Lineage* lineage = nullptr);
