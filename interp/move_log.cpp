/*
 * Draws a recorded run again without its program: both replays start at the given origin, scale
 * and add each logged step, and draw only the pen-down ones. One makes surface calls; the other
 * draws into a cell's pixels and carries each rounded point over to the next move.
 */
#include "interp/move_log.h"

#include "interp/round_coordinate.h"

ReplayEnd replay_moves(const MoveLog& log, const TurtleStart& start, Surface* surface) {
    double x = start.origin_x;
    double y = start.origin_y;
    for (const LoggedMove& move : log.moves) {
        if (move.kind == LoggedMove::SelectPen) {
            surface->select_pen(start.pen_width, (move.colour >> 16) & 0xFF,
                                (move.colour >> 8) & 0xFF, move.colour & 0xFF);
            continue;
        }
        const double old_x = x;
        const double old_y = y;
        // Scaling each step before adding it repeats the walk's order of operations; summing
        // unscaled steps first could round to other pixels.
        x += move.dx * start.x_scale;
        y += move.dy * start.y_scale;
        if (move.kind == LoggedMove::PenDownMove) {
            surface->move_to(round_coordinate(old_x), round_coordinate(old_y));
            surface->line_to(round_coordinate(x), round_coordinate(y));
        }
    }
    return {x, y};
}

ReplayEnd replay_moves_into_cell(const MoveLog& log, const TurtleStart& start, CellImage* cell) {
    const double x_scale = start.x_scale;
    const double y_scale = start.y_scale;
    double x = start.origin_x;
    double y = start.origin_y;
    // The rounded end of one move is the rounded start of the next.
    std::int32_t from_x = round_coordinate(x);
    std::int32_t from_y = round_coordinate(y);
    std::uint32_t colour = cell_colour(0, 0, 0);
    for (const LoggedMove& move : log.moves) {
        if (move.kind == LoggedMove::SelectPen) {
            colour = move.colour;
            continue;
        }
        x += move.dx * x_scale;
        y += move.dy * y_scale;
        const std::int32_t to_x = round_coordinate(x);
        const std::int32_t to_y = round_coordinate(y);
        if (move.kind == LoggedMove::PenDownMove) {
            draw_cell_line(cell, from_x, from_y, to_x, to_y, colour);
        }
        // Pen-up moves carry the point on too, or the next line would start where the pen was
        // lifted.
        from_x = to_x;
        from_y = to_y;
    }
    return {x, y};
}
