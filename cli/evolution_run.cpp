#include "cli/evolution_run.h"

#include "cli/numbers.h"
#include "cli/progress_bar.h"
#include "evolve/grow.h"
#include "interp/turtle.h"
#include "output/pop_file.h"

#include <algorithm>
#include <utility>

EvolutionRun::EvolutionRun(RandomStream& random, const PopParams& params)
    : random_(random), multipliers_(fitness_multipliers(params)), current_(new_population(params)),
      other_(new_population(params)) {}

void EvolutionRun::run(char* from_text, char* from_end, int generations,
                       const GenerationDone& on_generation) {
    ProgressBar progress("evolve", static_cast<std::int64_t>(generations + 1) * current_->pop_size);
    random_population(random_, current_.get());
    if (from_text != nullptr) {
        load_pop_text(from_text, from_end, current_.get());
    }
    evaluate(0, progress);
    on_generation(0, *current_);
    for (int generation = 1; generation <= generations; ++generation) {
        free_population_programs(other_.get());
        breed_population(random_, *current_, other_.get());
        std::swap(current_, other_);
        evaluate(generation, progress);
        on_generation(generation, *current_);
    }
}

void EvolutionRun::evaluate(int generation, ProgressBar& progress) {
    Population& pop = *current_;
    double sum = 0;
    double nodes = 0;
    for (int i = 0; i < pop.pop_size; ++i) {
        Lifer& lifer = pop.lifers[i];
        TurtleState state = initial_turtle_state();
        Rect bounds;
        run_turtle(nullptr, &state, lifer.program, &bounds);
        lifer.fitness = evaluate_fitness(state, multipliers_);
        sum += lifer.fitness;
        nodes += count_nodes(lifer.program);
        progress.advance();
    }
    scale_population(&pop);

    GenerationFigures row{generation, 0, 0, 0, 0};
    if (pop.pop_size > 0) {
        row.best = row.worst = pop.lifers[0].fitness;
        for (int i = 1; i < pop.pop_size; ++i) {
            row.best = std::max(row.best, pop.lifers[i].fitness);
            row.worst = std::min(row.worst, pop.lifers[i].fitness);
        }
        row.mean = sum / pop.pop_size;
        row.mean_nodes = nodes / pop.pop_size;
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
