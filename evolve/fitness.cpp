#include "evolve/fitness.h"

#include "evolve/genetic_ops.h"
#include "interp/parallel_for.h"

#include <algorithm>
#include <vector>

namespace {

double capped(double counter, double cap) {
    return counter > cap ? cap : counter;
}

} // namespace

FitnessMultipliers fitness_multipliers(const PopParams& params) {
    return {params.fwdmult, params.turnmult, params.loopmult,
            params.clrmult, params.rptmult,  params.repmult};
}

double evaluate_fitness(const TurtleState& state, const FitnessMultipliers& m) {
    const double forward = capped(state.fwd_distance, 50000) * 0.002 * m.fwdmult;
    const double turns = capped(state.turns, 10000) * 0.01 * m.turnmult;
    const double loops = capped(state.loops, 500) * 0.2 * m.loopmult;
    const double colours = capped(state.color_changes, 2000) * 0.05 * m.clrmult;
    const double repeat_blocks = capped(state.repeat_blocks, 1000) * 0.1 * m.rptmult;
    const double repetitions = capped(state.repetitions, 50000) * 0.002 * m.repmult;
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

namespace {

// The walk of select_parent for a given spin.
int parent_at(const Population& pop, double spin) {
    double running = 0.0;
    for (int i = 0; i < pop.params.pop_size - 1; ++i) {
        running += pop.lifers[i].scaled_fitness;
        if (running >= spin) {
            return i;
        }
    }
    return pop.params.pop_size - 1;
}

// select_parent's running sums, added once per generation in the walk's order,
// so that a binary search finds the very lifer the walk finds. That holds
// while the sums never decrease (no weight below 0 or NaN); otherwise every
// spin walks.
class ParentWheel {
public:
    explicit ParentWheel(const Population& pop) : pop_(pop) {
        double running = 0.0;
        for (int i = 0; i < pop.params.pop_size - 1 && ordered_; ++i) {
            ordered_ = pop.lifers[i].scaled_fitness >= 0.0;
            running += pop.lifers[i].scaled_fitness;
            sums_.push_back(running);
        }
    }

    int select(RandomStream& random) const {
        const double spin = random.random_fraction() * pop_.fitness_sum;
        if (!ordered_) {
            return parent_at(pop_, spin);
        }
        // A NaN spin reaches no sum, as in the walk.
        if (sums_.empty() || !(sums_.back() >= spin)) {
            return pop_.params.pop_size - 1;
        }
        const auto first = std::partition_point(sums_.begin(), sums_.end(),
                                                [spin](double sum) { return !(sum >= spin); });
        return static_cast<int>(first - sums_.begin());
    }

private:
    const Population& pop_;
    bool ordered_ = true;
    std::vector<double> sums_;
};

} // namespace

int select_parent(RandomStream& random, const Population& pop) {
    return parent_at(pop, random.random_fraction() * pop.fitness_sum);
}

void breed_population(RandomStream& random, const Population& old, Population* next, int threads) {
    // A thread is worth starting only for a good batch of pairs.
    threads = std::min(threads, 1 + next->params.pop_size / 32);
    std::vector<TreeCounts> counts(static_cast<std::size_t>(std::max(old.params.pop_size, 0)));
    parallel_for(old.params.pop_size, threads,
                 [&](int i, int) { counts[i] = tree_counts(old.lifers[i].program); });
    struct Pair {
        int a;
        int b;
        MatePlan plan;
    };
    std::vector<Pair> pairs;
    const ParentWheel wheel(old);
    for (int i = 1; i < next->params.pop_size; i += 2) {
        const int a = wheel.select(random);
        const int b = wheel.select(random);
        pairs.push_back({a, b, plan_mate(random, old, counts[a], counts[b])});
    }
    parallel_for(static_cast<int>(pairs.size()), threads, [&](int p, int) {
        Pair& pair = pairs[static_cast<std::size_t>(p)];
        carry_out_mate(std::move(pair.plan), old.lifers[pair.a], old.lifers[pair.b], &next->lifers[2 * p],
                       &next->lifers[2 * p + 1]);
    });
}
