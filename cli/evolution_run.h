#pragma once
// A population window's evolution without the window, through the same
// driver: two buffers, every lifer live, fitness from a measure run at the
// windows' step limit. Keeps a row of figures per generation.

#include "cli/input_files.h"
#include "evolve/evolution_driver.h"
#include "evolve/fitness.h"
#include "evolve/population.h"
#include "evolve/random.h"

#include <cstdio>
#include <functional>
#include <vector>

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
    // Population does.
    void grow(char* from_text, char* from_end);
    // The first generation, for a caller that fills it instead of growing it.
    Population& first_generation() { return *current_; }

    // Each generation once scored, with the lineage of its breeding (empty
    // for the first).
    using GenerationDone = std::function<void(const Population& pop, const Lineage& lineage)>;
    // Scores the first generation, then evolves `generations` times.
    void run(int generations, const GenerationDone& on_generation = {});

    // From now on scoring also leaves the lifers' texts, for the journal.
    void keep_texts() { keep_texts_ = true; }
    // The current generation's texts once scored; null unless kept.
    const ProgramTexts* texts() const { return keep_texts_ ? &texts_ : nullptr; }

    const Population& current() const { return *current_; }
    const std::vector<GenerationFigures>& figures() const { return figures_; }

    // A header line, then one row per generation.
    void write_figures(std::FILE* stream) const;

private:
    void add_figures(const Population& generation);

    RandomStream& random_;
    FitnessMultipliers multipliers_;
    EvolutionDriver driver_;
    PopulationPtr current_;
    PopulationPtr other_;
    std::vector<GenerationFigures> figures_;
    bool keep_texts_ = false;
    ProgramTexts texts_;
};
