#pragma once
// The settings of an evolution run and the records of one generation.

#include "programs/tree.h"

#include <cstdint>
#include <memory>

// The six weights of the fitness terms, each in [0, 1], in the order every
// file, column and option lists them.
struct FitnessMultipliers {
    double fwdmult;
    double turnmult;
    double loopmult;
    double clrmult;
    double rptmult;
    double repmult;
};

struct PopParams {
    std::int32_t pop_size;
    std::int32_t max_depth;
    std::int32_t max_child;
    double pcross;
    double pmutate;
    double pfnode;
    double pcolor;
    FitnessMultipliers multipliers;
};

// A lifer holds its program (no tree for none) as a value.
struct Lifer {
    Tree program;
    double scaled_fitness = 0.0;
    double fitness = 0.0;
};

struct Population {
    PopParams params;
    std::unique_ptr<Lifer[]> lifers; // params.pop_size of them
    double fitness_sum;
};
using PopulationPtr = std::unique_ptr<Population>;

// No lifer with a program, every fitness 0.0. Null when memory is short or
// pop_size is negative.
PopulationPtr new_population(const PopParams& params);
// Every lifer left without a program.
void free_population_programs(Population* pop);
