#pragma once
// The settings of an evolution run and the records of one generation.

#include "parallel/parallel_for.h"
#include "programs/expr_node.h"
#include "programs/tree_blocks.h"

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

// A lifer owns its program and frees it when it goes or when
// set_lifer_program stores another. The field stays a plain pointer because
// it is a slot: the root's parent_slot addresses it, so crossover and
// mutation replace a root by storing through its parent_slot exactly as they
// replace any other subtree. For the same reason a lifer never moves.
struct Lifer {
    ExprNode* program = nullptr;
    double scaled_fitness = 0.0;
    double fitness = 0.0;

    Lifer() = default;
    Lifer(const Lifer&) = delete;
    Lifer& operator=(const Lifer&) = delete;
    ~Lifer();
};

struct Population {
    PopParams params;
    std::unique_ptr<Lifer[]> lifers; // params.pop_size of them
    double fitness_sum;
    // Where breeding lays out the generation's trees; handed back whole when
    // the programs are freed. Lifers set one by one hold trees of their own.
    TreeBlocks blocks;

    ~Population(); // frees the programs on several threads
};
using PopulationPtr = std::unique_ptr<Population>;

// Every program null, every fitness 0.0. Null when memory is short or
// pop_size is negative.
PopulationPtr new_population(const PopParams& params);
// Every program freed (on several threads for a large population) and null,
// and the blocks handed back for the next generation.
void free_population_programs(Population* pop, int threads = hardware_threads());

// Stores a tree (or null) into a lifer, freeing the one it held, and points
// its root's parent_slot at the lifer's program field.
void set_lifer_program(Lifer* lifer, ExprTree program);
// Hands the lifer's program over (its root's parent_slot null), leaving none.
ExprTree take_lifer_program(Lifer* lifer);
