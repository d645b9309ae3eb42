/*
 * Turns measured bounds into the scales and origin that stretch them over a target, and puts these
 * into a copy of a start.
 */
#include "interp/fit.h"

#include <cstdint>

TurtleFit fit_bounds(const Rect& bounds, float width, float height, float dx, float dy) {
    TurtleFit fit;
    fit.x_scale = width / static_cast<float>(std::int64_t{bounds.right} - bounds.left);
    fit.y_scale = height / static_cast<float>(std::int64_t{bounds.bottom} - bounds.top);
    // Bounds -2..2 over a width of 88 give scale 22 and origin 44, so -2 lands on 0.
    fit.origin_x = -(static_cast<float>(bounds.left) * fit.x_scale) + dx;
    fit.origin_y = static_cast<float>(bounds.bottom) * fit.y_scale + dy;
    return fit;
}

TurtleStart fitted_start(const TurtleStart& start, const TurtleFit& fit) {
    TurtleStart fitted = start;
    fitted.origin_x = static_cast<double>(fit.origin_x);
    fitted.origin_y = static_cast<double>(fit.origin_y);
    fitted.x_scale = static_cast<double>(fit.x_scale);
    fitted.y_scale = -static_cast<double>(fit.y_scale);
    return fitted;
}
