/*
 * Runs each lifer's program for a raw score and turns the scores into the weights parents are
 * drawn by. Breeding rescales the parents first, so a fitness zeroed by the retire step takes
 * effect there. The loop that joins these steps and swaps the two buffers is in the header.
 */
#include "evolve/evolution_driver.h"

#include "interp/cell_picture.h"
#include "interp/move_log.h"
#include "programs/writer.h"

#include <algorithm>
#include <vector>

void score_population(Population* pop, const Scoring& scoring, int threads) {
    const int count = pop->params.pop_size;
    if (count > 0) {
        if (scoring.texts != nullptr) {
            // Sized and cleared before the threads start: each run then writes only its own slot,
            // and a lifer without a program keeps null.
            scoring.texts->assign(static_cast<std::size_t>(count), nullptr);
        }
        std::vector<MoveLog> logs(static_cast<std::size_t>(std::max(threads, 1)));
        parallel_for(count, threads, [&](int i, int w) {
            Lifer& lifer = pop->lifers[i];
            const TurtleResult result = make_program_picture(
                scoring.start, lifer.program, &logs[static_cast<std::size_t>(w)],
                scoring.cells ? scoring.cells[i] : nullptr);
            lifer.fitness = evaluate_fitness(result.counters, pop->params.multipliers);
            if (scoring.texts != nullptr && lifer.program) {
                (*scoring.texts)[static_cast<std::size_t>(i)] =
                    std::make_shared<const std::string>(expr_line_text(lifer.program));
            }
        });
    }
    // Outside the count test, so an empty population still gets a fitness_sum of 0.
    scale_population(pop);
}

// Only the raw fitness changes here; the weight falls to 0 at the next scaling, unless every lifer
// scored 0, when all weights become 1. Indices outside the population are skipped.
void EvolutionDriver::retire(Population* pop, std::span<const int> retired) {
    for (const int i : retired) {
        if (i >= 0 && i < pop->params.pop_size) {
            pop->lifers[i].fitness = 0.0;
        }
    }
}

bool EvolutionDriver::can_revert(const Population& other) {
    for (int i = 0; i < other.params.pop_size; ++i) {
        if (other.lifers[i].program) {
            return true;
        }
    }
    return false;
}

void EvolutionDriver::breed(Population& parents, Population* next) {
    scale_population(&parents);
    free_population_programs(next);
    breed_population(random_, parents, next, threads_, &lineage_);
}
