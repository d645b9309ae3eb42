/*
 * Creates populations and keeps the ownership of each lifer's program tree. A tree may lie in the
 * population's blocks, so programs are let go before the blocks are recycled. A root's parent_slot
 * points at the program field of the lifer holding it, so it is set or cleared whenever a tree
 * moves in or out.
 */
#include "evolve/population.h"

#include "parallel/parallel_for.h"

#include <new>

PopulationPtr new_population(const PopParams& params) {
    if (params.pop_size < 0) {
        return nullptr;
    }
    std::unique_ptr<Lifer[]> lifers(new (std::nothrow) Lifer[params.pop_size]{});
    if (!lifers) {
        return nullptr;
    }
    return PopulationPtr(new (std::nothrow) Population{params, std::move(lifers), 0.0, {}});
}

Lifer::~Lifer() {
    free_expr_tree(program);
}

Population::~Population() {
    // Leaves every program null, so the lifers' own destructors, which run later, do not free a
    // tree twice.
    free_population_programs(this);
}

void free_population_programs(Population* pop, int threads) {
    // Each lifer's tree is its own.
    parallel_for(pop->params.pop_size, threads, [pop](int i, int) {
        free_expr_tree(pop->lifers[i].program);
        pop->lifers[i].program = nullptr;
    });
    pop->blocks.recycle();
}

ExprTree take_lifer_program(Lifer* lifer) {
    // A tree laid out in the population's blocks lives no longer than they
    // do; what is handed out lives on its own.
    const bool in_blocks =
        !walk_pre_order(lifer->program, [](const ExprNode* node) { return !node->in_block; });
    // A single node in a block is enough for the whole tree to be copied.
    if (in_blocks) {
        set_lifer_program(lifer, copy_expr_tree(lifer->program));
    }
    ExprTree program(lifer->program);
    // Ownership has passed to the handle; a pointer left here would be freed again with the lifer.
    lifer->program = nullptr;
    if (program) {
        program->parent_slot = nullptr;
    }
    return program;
}

void set_lifer_program(Lifer* lifer, ExprTree program) {
    free_expr_tree(lifer->program);
    lifer->program = program.release();
    if (lifer->program) {
        lifer->program->parent_slot = &lifer->program;
    }
}
