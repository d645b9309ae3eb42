#include "evolve/fitness.h"

namespace {

double capped(double counter, double cap) {
    return counter > cap ? cap : counter;
}

} // namespace

double evaluate_fitness(const TurtleCounters& counters, const FitnessMultipliers& m) {
    const double forward = capped(counters.fwd_distance, 50000) * 0.002 * m.fwdmult;
    const double turns = capped(counters.turns, 10000) * 0.01 * m.turnmult;
    const double loops = capped(counters.loops, 500) * 0.2 * m.loopmult;
    const double colours = capped(counters.color_changes, 2000) * 0.05 * m.clrmult;
    const double repeat_blocks = capped(counters.repeat_blocks, 1000) * 0.1 * m.rptmult;
    const double repetitions = capped(counters.repetitions, 50000) * 0.002 * m.repmult;
    // The order of addition fixes the last bits, and so every later draw.
    return ((((repetitions + repeat_blocks) + colours) + turns) + loops) + forward;
}

void scale_population(Population* pop) {
    if (pop->params.pop_size < 1) {
        pop->fitness_sum = 0.0;
        return;
    }
    double low = pop->lifers[0].fitness;
    double high = low;
    for (int i = 1; i < pop->params.pop_size; ++i) {
        const double f = pop->lifers[i].fitness;
        if (f < low) {
            low = f;
        }
        if (f > high) {
            high = f;
        }
    }
    // Equal scores would give 0 x infinity (NaN) weights and breed everything
    // from the last lifer; an even wheel is what such a population deserves.
    const bool all_equal = high == low;
    const double slope = all_equal ? 0.0 : 1.0 / (high - low);
    const double offset = -low;
    double sum = 0.0;
    for (int i = 0; i < pop->params.pop_size; ++i) {
        Lifer& lifer = pop->lifers[i];
        lifer.scaled_fitness = all_equal ? 1.0 : (lifer.fitness + offset) * slope;
        sum += lifer.scaled_fitness;
    }
    pop->fitness_sum = sum;
}
