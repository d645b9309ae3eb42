#pragma once
// The figures of a generation as History, `history` and `--stats` show them:
// the best, mean and worst raw fitness and the mean node count, over every
// lifer in order.

#include <algorithm>

struct GenerationFigures {
    double best = 0;
    double mean = 0;
    double worst = 0;
    double mean_nodes = 0;

    // Lifer by lifer, then finish() once.
    void add(double fitness, int nodes) {
        if (count_ == 0) {
            best = worst = fitness;
        }
        best = std::max(best, fitness);
        worst = std::min(worst, fitness);
        fitness_sum_ += fitness;
        nodes_sum_ += nodes;
        ++count_;
    }
    void finish() {
        if (count_ > 0) {
            mean = fitness_sum_ / count_;
            mean_nodes = nodes_sum_ / count_;
        }
    }

private:
    double fitness_sum_ = 0;
    double nodes_sum_ = 0;
    int count_ = 0;
};
