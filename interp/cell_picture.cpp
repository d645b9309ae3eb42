/*
 * Makes one lifer's cell picture from its program. The cell is painted white first, then the run's
 * bounds decide the start that fits the drawing into the square cell. Without a program nothing
 * runs, and without a cell the program is only measured.
 */
#include "interp/cell_picture.h"

#include "interp/fit.h"
#include "interp/fitted_drawing.h"

TurtleResult make_cell_picture(const TurtleStart& start, const ExprNode* program, MoveLog* log,
                               CellImage* cell) {
    fill_cell(cell, kCellWhite);
    return draw_placed(
        start, program,
        [&](const Rect& bounds) {
            // The place depends on the bounds, so it is worked out in this callback once they are
            // known.
            return PicturePlace{fitted_start(start, fit_bounds(bounds, kCellPixels, kCellPixels)),
                                nullptr, cell};
        },
        nullptr, log);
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
