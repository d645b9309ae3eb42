#pragma once
// Fitting a picture into a target: a measure run gives the bounds, and a draw
// run with the origin and scales below stretches them over the target with the
// turtle's +y pointing up the screen. The windows compute the fit in single
// precision, so these do too.

#include "interp/rect.h"
#include "interp/surface.h"
#include "interp/turtle.h"

struct TurtleFit {
    float x_scale; // target width / bounds width
    float y_scale; // target height / bounds height, applied negated
    float origin_x;
    float origin_y;
};

// sx = W / (right - left), sy = H / (bottom - top), ox = -(left * sx) + dx,
// oy = bottom * sy + dy.
TurtleFit fit_bounds(const Rect& bounds, float width, float height, float dx = 0, float dy = 0);

// reset_turtle, then origin and scales from the fit (y scale negated).
void apply_fit(TurtleState* state, const TurtleFit& fit);

// The grid's and editor's picture: reset, measure, fit into width x height
// (shifted by dx, dy), reset, draw. The state then holds the draw run's
// counters. Returns the draw run's result.
int draw_fitted(Surface* surface, TurtleState* state, const Tree& program, float width,
                float height, float dx = 0, float dy = 0);
