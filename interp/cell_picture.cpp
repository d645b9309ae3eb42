#include "interp/cell_picture.h"

#include "interp/fit.h"

void make_cell_picture(TurtleState* state, const ExprNode* program, MoveLog* log, CellImage* cell) {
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
