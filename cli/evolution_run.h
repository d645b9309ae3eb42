#pragma once
// A population window's evolution without the window: two buffers, fitness
// from a measure run of every lifer at the windows' step limit, scaling, and
// breeding from one into the other. Keeps a row of figures per generation.

#include "cli/input_files.h"
#include "evolve/fitness.h"
#include "evolve/population.h"
#include "evolve/random.h"

#include <cstdio>
#include <functional>
#include <vector>

class ProgressBar;

struct GenerationFigures {
    int generation;
    double best;
    double mean;
    double worst;
    double mean_nodes;
};

class EvolutionRun {
public:
    EvolutionRun(RandomStream& random, const PopParams& params);

    // False when memory for the two populations was short.
    bool ready() const { return current_ && other_; }

    // Grows the first generation; a population file's text (split in place,
    // *end a NUL), when given, then replaces lifers in order as Load
    // Population does. Evaluates and breeds `generations` times; each
    // generation, once scored, goes to on_generation (0 first).
    using GenerationDone = std::function<void(int generation, const Population& pop)>;
    void run(char* from_text, char* from_end, int generations, const GenerationDone& on_generation);

    const Population& current() const { return *current_; }
    const std::vector<GenerationFigures>& figures() const { return figures_; }

    // A header line, then one row per generation.
    void write_figures(std::FILE* stream) const;

private:
    void evaluate(int generation, ProgressBar& progress);

    RandomStream& random_;
    FitnessMultipliers multipliers_;
    PopulationPtr current_;
    PopulationPtr other_;
    std::vector<GenerationFigures> figures_;
};
