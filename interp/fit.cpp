#include "interp/fit.h"

#include <cstdint>

TurtleFit fit_bounds(const Rect& bounds, float width, float height, float dx, float dy) {
    TurtleFit fit;
    fit.x_scale = width / static_cast<float>(std::int64_t{bounds.right} - bounds.left);
    fit.y_scale = height / static_cast<float>(std::int64_t{bounds.bottom} - bounds.top);
    fit.origin_x = -(static_cast<float>(bounds.left) * fit.x_scale) + dx;
    fit.origin_y = static_cast<float>(bounds.bottom) * fit.y_scale + dy;
    return fit;
}

void apply_fit(TurtleState* state, const TurtleFit& fit) {
    reset_turtle(state);
    state->origin_x = static_cast<double>(fit.origin_x);
    state->origin_y = static_cast<double>(fit.origin_y);
    state->x_scale = static_cast<double>(fit.x_scale);
    state->y_scale = -static_cast<double>(fit.y_scale);
}

int draw_fitted(Surface* surface, TurtleState* state, const Tree& program, float width,
                float height, float dx, float dy) {
    Rect bounds;
    reset_turtle(state);
    run_turtle(surface, state, program, &bounds);
    apply_fit(state, fit_bounds(bounds, width, height, dx, dy));
    return run_turtle(surface, state, program, nullptr);
}
