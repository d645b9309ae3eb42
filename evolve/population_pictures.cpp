#include "evolve/population_pictures.h"

#include "interp/cell_picture.h"
#include "interp/parallel_for.h"

#include <algorithm>

namespace {

struct Worker {
    TurtleState state;
    MoveLog log;
};

void run_lifer(Worker& worker, Lifer& lifer, CellImage* cell) {
    if (!lifer.program) {
        // A turtle that did nothing: at its origin, whatever ran before on
        // this worker, so that no result depends on how lifers were shared out.
        reset_turtle(&worker.state);
        worker.state.x = worker.state.origin_x;
        worker.state.y = worker.state.origin_y;
        if (cell) {
            fill_cell(cell, kCellWhite);
        }
    } else if (cell) {
        make_cell_picture(&worker.state, lifer.program, &worker.log, cell);
    } else {
        Rect bounds;
        reset_turtle(&worker.state);
        run_turtle(nullptr, &worker.state, lifer.program, &bounds);
    }
}

} // namespace

void make_population_pictures(Population* pop, TurtleState* state,
                              const FitnessMultipliers& multipliers, CellImage* const* cells,
                              int threads) {
    const int count = pop->pop_size;
    if (count <= 0) {
        return;
    }
    std::vector<Worker> workers(static_cast<std::size_t>(std::max(threads, 1)), Worker{*state, {}});
    parallel_for(count, threads, [&](int i, int w) {
        Worker& worker = workers[static_cast<std::size_t>(w)];
        run_lifer(worker, pop->lifers[i], cells ? cells[i] : nullptr);
        pop->lifers[i].fitness = evaluate_fitness(worker.state, multipliers);
        if (i == count - 1) {
            *state = worker.state;
        }
    });
}
