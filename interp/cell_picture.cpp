#include "interp/cell_picture.h"

#include "interp/fit.h"

void make_cell_picture(TurtleState* state, const Tree& program, MoveLog* log, CellImage* cell) {
    Rect bounds;
    reset_turtle(state);
    measure_and_log(state, program, &bounds, log);
    // The draw run would end with the measure run's counters, heading, pen
    // and colour (nothing of them depends on the scale); only the origin,
    // scales and position differ.
    TurtleState fitted = *state;
    apply_fit(&fitted, fit_bounds(bounds, kCellPixels, kCellPixels));
    state->origin_x = fitted.origin_x;
    state->origin_y = fitted.origin_y;
    state->x_scale = fitted.x_scale;
    state->y_scale = fitted.y_scale;
    fill_cell(cell, kCellWhite);
    replay_moves_into_cell(*log, state, cell);
}

void make_program_picture(TurtleState* state, const Tree& program, MoveLog* log, CellImage* cell) {
    if (!program) {
        // A turtle that did nothing: at its origin, whatever ran before with
        // this state, so that no result depends on how lifers are shared out.
        reset_turtle(state);
        state->x = state->origin_x;
        state->y = state->origin_y;
        if (cell) {
            fill_cell(cell, kCellWhite);
        }
    } else if (cell) {
        make_cell_picture(state, program, log, cell);
    } else {
        Rect bounds;
        reset_turtle(state);
        run_turtle(nullptr, state, program, &bounds);
    }
}
