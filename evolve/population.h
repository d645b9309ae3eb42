#pragma once
// The settings of an evolution run and the records of one generation.

#include "parallel/parallel_for.h"
#include "programs/expr_node.h"

#include <cstdint>

struct PopParams {
    std::int32_t pop_size;
    std::int32_t max_depth;
    std::int32_t max_child;
    double pcross;
    double pmutate;
    double pfnode;
    double pcolor;
    double fwdmult;
    double turnmult;
    double loopmult;
    double clrmult;
    double rptmult;
    double repmult;
};

struct Lifer {
    ExprNode* program; // its root's parent_slot addresses this field
    double scaled_fitness;
    double fitness;
};

struct Population {
    std::int32_t max_depth;
    std::int32_t max_child;
    std::int32_t pop_size;
    Lifer* lifers;
    double pcross;
    double pmutate;
    double pfnode;
    double pcolor;
    double fwdmult;
    double turnmult;
    double loopmult;
    double clrmult;
    double rptmult;
    double repmult;
    double fitness_sum;
};

// Every program null, every fitness 0.0. Null when memory is short or
// pop_size is negative.
Population* new_population(const PopParams& params);
// Every program freed (on several threads for a large population) and null.
void free_population_programs(Population* pop, int threads = hardware_threads());
// Frees the records, not the programs.
void free_population(Population* pop);

// Stores a tree (or null) into a lifer and points its root's parent_slot at
// the lifer's program field. The lifer owns its program, so the tree it held
// before is freed, unless it is the one being stored.
void set_lifer_program(Lifer* lifer, ExprNode* program);
