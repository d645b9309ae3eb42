/*
 * Measures a program, lets a callback turn the bounds into a place, and draws there. With a log
 * the tree is walked once and its moves are replayed; without one it is walked twice.
 */
#include "interp/fitted_drawing.h"

#include "interp/fit.h"
#include "interp/move_log.h"

TurtleResult draw_placed(const TurtleStart& start, const ExprNode* program,
                         const PlacePicture& place, Surface* measure_pens, MoveLog* log) {
    if (log) {
        TurtleResult measured = measure_and_log(start, program, log);
        const PicturePlace placed = place(measured.bounds);
        // A cell wins over a surface; without a cell the surface must not be null, as a measured
        // log starts with a pen selection.
        const ReplayEnd end = placed.cell ? replay_moves_into_cell(*log, placed.start, placed.cell)
                                          : replay_moves(*log, placed.start, placed.surface);
        measured.x = end.x;
        measured.y = end.y;
        return measured;
    }
    const Rect bounds = run_turtle(measure_pens, start, program, RunMode::Measure).bounds;
    const PicturePlace placed = place(bounds);
    // A draw run collects no bounds, so here only place sees them.
    return run_turtle(placed.surface, placed.start, program, RunMode::Draw);
}

TurtleResult draw_fitted(Surface* surface, const TurtleStart& start, const ExprNode* program,
                         float width, float height, float dx, float dy) {
    return draw_placed(
        start, program,
        [&](const Rect& bounds) {
            return PicturePlace{fitted_start(start, fit_bounds(bounds, width, height, dx, dy)),
                                surface};
        },
        surface);
}
