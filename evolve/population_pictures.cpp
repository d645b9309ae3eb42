/*
 * Runs the lifers' programs on several threads, draws the cells that are given and stores each raw
 * fitness. Each worker has its own turtle state and log, reused from one lifer to the next. The
 * weights and fitness_sum are not updated, so a scaling must follow before parents are drawn.
 */
#include "evolve/population_pictures.h"

#include "interp/cell_picture.h"
#include "interp/parallel_for.h"

#include <algorithm>

namespace {

struct Worker {
    TurtleState state;
    MoveLog log;
};

} // namespace

void make_lifer_picture(TurtleState* state, const Lifer& lifer, MoveLog* log, CellImage* cell) {
    if (!lifer.program) {
        // A turtle that did nothing: at its origin, whatever ran before with
        // this state, so that no result depends on how lifers are shared out.
        reset_turtle(state);
        state->x = state->origin_x;
        state->y = state->origin_y;
        if (cell) {
            fill_cell(cell, kCellWhite);
        }
    } else if (cell) {
        make_cell_picture(state, lifer.program, log, cell);
    } else {
        // Measuring only: the results wanted are those left in state, and bounds is dropped.
        Rect bounds;
        reset_turtle(state);
        run_turtle(nullptr, state, lifer.program, &bounds);
    }
}

void make_population_pictures(Population* pop, TurtleState* state,
                              const FitnessMultipliers& multipliers, CellImage* const* cells,
                              int threads) {
    const int count = pop->params.pop_size;
    if (count <= 0) {
        return;
    }
    // The copies are made before the threads start, so the write to the caller's state below
    // disturbs no worker.
    std::vector<Worker> workers(static_cast<std::size_t>(std::max(threads, 1)), Worker{*state, {}});
    parallel_for(count, threads, [&](int i, int w) {
        Worker& worker = workers[static_cast<std::size_t>(w)];
        make_lifer_picture(&worker.state, pop->lifers[i], &worker.log, cells ? cells[i] : nullptr);
        pop->lifers[i].fitness = evaluate_fitness(worker.state, multipliers);
        // The caller gets the state after the last lifer, whichever worker ran it; only one index
        // passes the test, so there is a single writer.
        if (i == count - 1) {
            *state = worker.state;
        }
    });
}
