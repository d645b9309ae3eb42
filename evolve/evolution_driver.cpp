#include "evolve/evolution_driver.h"

#include "evolve/population_pictures.h"

void EvolutionDriver::score(Population* pop, const Scoring& scoring) const {
    make_population_pictures(pop, scoring.turtle, scoring.multipliers, scoring.cells, threads_);
    scale_population(pop);
}

void EvolutionDriver::retire(Population* pop, std::span<const int> retired) {
    for (const int i : retired) {
        if (i >= 0 && i < pop->pop_size) {
            pop->lifers[i].fitness = 0.0;
        }
    }
}

bool EvolutionDriver::can_revert(const Population& other) {
    for (int i = 0; i < other.pop_size; ++i) {
        if (other.lifers[i].program) {
            return true;
        }
    }
    return false;
}

void EvolutionDriver::breed(Population& parents, Population* next) {
    scale_population(&parents);
    free_population_programs(next, threads_);
    breed_population(random_, parents, next, threads_, &lineage_);
}
