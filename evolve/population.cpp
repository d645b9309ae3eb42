#include "evolve/population.h"

#include <new>

PopulationPtr new_population(const PopParams& params) {
    if (params.pop_size < 0) {
        return nullptr;
    }
    std::unique_ptr<Lifer[]> lifers(new (std::nothrow) Lifer[params.pop_size]{});
    if (!lifers) {
        return nullptr;
    }
    return PopulationPtr(new (std::nothrow) Population{params, std::move(lifers), 0.0});
}

void free_population_programs(Population* pop) {
    for (int i = 0; i < pop->params.pop_size; ++i) {
        pop->lifers[i].program = Tree();
    }
}
