#include "evolve/population.h"

#include "parallel/parallel_for.h"

#include <algorithm>
#include <new>

Population* new_population(const PopParams& params) {
    if (params.pop_size < 0) {
        return nullptr;
    }
    auto* pop = new (std::nothrow) Population{};
    if (!pop) {
        return nullptr;
    }
    pop->max_depth = params.max_depth;
    pop->max_child = params.max_child;
    pop->pop_size = params.pop_size;
    pop->pcross = params.pcross;
    pop->pmutate = params.pmutate;
    pop->pfnode = params.pfnode;
    pop->pcolor = params.pcolor;
    pop->fwdmult = params.fwdmult;
    pop->turnmult = params.turnmult;
    pop->loopmult = params.loopmult;
    pop->clrmult = params.clrmult;
    pop->rptmult = params.rptmult;
    pop->repmult = params.repmult;
    pop->lifers = new (std::nothrow) Lifer[params.pop_size]{};
    if (!pop->lifers) {
        delete pop;
        return nullptr;
    }
    pop->fitness_sum = 0.0;
    return pop;
}

void free_population_programs(Population* pop, int threads) {
    // Freeing a generation of a large population takes long enough to share
    // out; each lifer's tree is its own.
    threads = std::min(threads, 1 + pop->pop_size / 32);
    parallel_for(pop->pop_size, threads, [pop](int i, int) {
        free_expr_tree(pop->lifers[i].program);
        pop->lifers[i].program = nullptr;
    });
}

void free_population(Population* pop) {
    if (!pop) {
        return;
    }
    delete[] pop->lifers;
    delete pop;
}

void set_lifer_program(Lifer* lifer, ExprNode* program) {
    if (lifer->program != program) {
        free_expr_tree(lifer->program);
    }
    lifer->program = program;
    if (program) {
        program->parent_slot = &lifer->program;
    }
}
