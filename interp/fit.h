#pragma once
// Fitting a picture into a target: a measure run gives the bounds, and a draw
// run with the origin and scales below stretches them over the target with the
// turtle's +y pointing up the screen. The windows compute the fit in single
// precision, so these do too.

#include "interp/rect.h"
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

// start with the fit's origin and scales (y scale negated).
TurtleStart fitted_start(const TurtleStart& start, const TurtleFit& fit);
