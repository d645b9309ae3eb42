#include "evolve/breed.h"

#include "evolve/genetic_ops.h"
#include "parallel/parallel_for.h"

#include <algorithm>
#include <vector>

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

// One pair of target lifers: its parents in old and the draws of their mating.
struct Pair {
    int a;
    int b;
    MatePlan plan;
};

} // namespace

int select_parent(RandomStream& random, const Population& pop) {
    return parent_at(pop, random.random_fraction() * pop.fitness_sum);
}

namespace {

// What the pairs' draws say of each child: the child at 2p started as a copy
// of b, the one at 2p + 1 as a copy of a.
void record_lineage(const std::vector<Pair>& pairs, int size, Lineage* lineage) {
    lineage->assign(static_cast<std::size_t>(std::max(size, 0)), Parentage{});
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const Pair& pair = pairs[p];
        const bool mutated = static_cast<bool>(pair.plan.fresh);
        (*lineage)[2 * p] = {LiferOrigin::Bred, pair.b, pair.a, pair.plan.cross, mutated};
        (*lineage)[2 * p + 1] = {LiferOrigin::Bred, pair.a, pair.b, pair.plan.cross, mutated};
    }
}

} // namespace

void breed_population(RandomStream& random, const Population& old, Population* next, int threads,
                      Lineage* lineage) {
    // A thread is worth starting only for a good batch of pairs.
    threads = std::min(threads, 1 + next->params.pop_size / 32);
    std::vector<TreeCounts> counts(static_cast<std::size_t>(std::max(old.params.pop_size, 0)));
    parallel_for(old.params.pop_size, threads,
                 [&](int i, int) { counts[i] = tree_counts(old.lifers[i].program); });
    std::vector<Pair> pairs;
    const ParentWheel wheel(old);
    for (int i = 1; i < next->params.pop_size; i += 2) {
        const int a = wheel.select(random);
        const int b = wheel.select(random);
        pairs.push_back({a, b, plan_mate(random, old, counts[a], counts[b])});
    }
    if (lineage) {
        record_lineage(pairs, next->params.pop_size, lineage);
    }
    parallel_for(static_cast<int>(pairs.size()), threads, [&](int p, int) {
        const Pair& pair = pairs[static_cast<std::size_t>(p)];
        carry_out_mate(pair.plan, old.lifers[pair.a], old.lifers[pair.b], &next->lifers[2 * p],
                       &next->lifers[2 * p + 1]);
    });
}
