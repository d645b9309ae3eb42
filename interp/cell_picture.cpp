#include "interp/cell_picture.h"

#include "interp/fit.h"

TurtleResult make_cell_picture(const TurtleStart& start, const ExprNode* program, MoveLog* log,
                               CellImage* cell) {
    TurtleResult result = measure_and_log(start, program, log);
    const TurtleStart placed =
        fitted_start(start, fit_bounds(result.bounds, kCellPixels, kCellPixels));
    fill_cell(cell, kCellWhite);
    const ReplayEnd end = replay_moves_into_cell(*log, placed, cell);
    result.x = end.x;
    result.y = end.y;
    return result;
}

TurtleResult make_program_picture(const TurtleStart& start, const ExprNode* program, MoveLog* log,
                                  CellImage* cell) {
    if (!program) {
        if (cell) {
            fill_cell(cell, kCellWhite);
        }
        return unmoved_turtle(start);
    }
    if (cell) {
        return make_cell_picture(start, program, log, cell);
    }
    return run_turtle(nullptr, start, program, RunMode::Measure);
}
