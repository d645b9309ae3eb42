/*
 * Breeds a population over a number of generations and keeps a row of figures for each. grow fills
 * the current population, which run scores and hands to the driver together with a second one to
 * breed into. The done callback adds each row, and write_figures prints the rows as CSV.
 */
#include "cli/evolution_run.h"

#include "cli/numbers.h"
#include "cli/progress_bar.h"
#include "evolve/grow.h"
#include "interp/turtle.h"
#include "output/pop_file.h"

#include <algorithm>

EvolutionRun::EvolutionRun(RandomStream& random, const PopParams& params)
    : random_(random), multipliers_(fitness_multipliers(params)), driver_(random),
      current_(new_population(params)), other_(new_population(params)) {}

void EvolutionRun::grow(char* from_text, char* from_end) {
    random_population(random_, current_.get());
    // The random population is grown even when text is given; the text is then loaded over it.
    if (from_text != nullptr) {
        load_pop_text(from_text, from_end, current_.get());
    }
}

void EvolutionRun::run(int generations, const GenerationDone& on_generation) {
    // One more than generations, because the starting population is scored too: 10 generations of
    // 100 lifers make 1100.
    ProgressBar progress("evolve",
                         static_cast<std::int64_t>(generations + 1) * current_->params.pop_size);
    TurtleState turtle = initial_turtle_state();
    const Scoring measure{&turtle, multipliers_, nullptr, keep_texts_ ? &texts_ : nullptr};
    const Lineage none;
    const auto done = [&](const Population& generation) {
        add_figures(generation);
        progress.advance(generation.params.pop_size);
        if (on_generation) {
            // add_figures has already stored this generation's row, so a size of 1 marks the
            // starting population, which has no parents.
            on_generation(generation, figures_.size() == 1 ? none : driver_.lineage());
        }
    };
    driver_.score(current_.get(), measure);
    done(*current_);
    driver_.evolve(current_, other_, generations, {}, measure, done);
}

void EvolutionRun::add_figures(const Population& pop) {
    // The row count before the push is the generation's number; an empty population keeps its
    // zeros.
    GenerationFigures row{static_cast<int>(figures_.size()), 0, 0, 0, 0};
    if (pop.params.pop_size > 0) {
        double sum = 0;
        double nodes = 0;
        // Starting from a real lifer keeps best right when every fitness is negative.
        row.best = row.worst = pop.lifers[0].fitness;
        for (int i = 0; i < pop.params.pop_size; ++i) {
            const Lifer& lifer = pop.lifers[i];
            row.best = std::max(row.best, lifer.fitness);
            row.worst = std::min(row.worst, lifer.fitness);
            sum += lifer.fitness;
            nodes += count_nodes(lifer.program);
        }
        row.mean = sum / pop.params.pop_size;
        row.mean_nodes = nodes / pop.params.pop_size;
    }
    figures_.push_back(row);
}

void EvolutionRun::write_figures(std::FILE* stream) const {
    std::fputs("generation,best,mean,worst,mean_nodes\n", stream);
    for (const GenerationFigures& row : figures_) {
        std::fprintf(stream, "%d,%s,%s,%s,%s\n", row.generation, format_double(row.best).c_str(),
                     format_double(row.mean).c_str(), format_double(row.worst).c_str(),
                     format_double(row.mean_nodes).c_str());
    }
}
