/*
 * Runs a program tree by plain recursion and keeps the turtle's whole state in one struct.
 * reference_run copies the start into that state, selects the first pen, walks the tree and copies
 * the state out as the result. A 0 from any terminal unwinds the whole recursion and marks the run
 * unfinished. For a fitted picture a measure run comes first, because its bounds give the origin
 * and scales of the draw run.
 */
#include "tests/perf/reference_turtle.h"

#include "programs/ops.h"

#include <cmath>

namespace {

// Halves go up, not away from zero: 2.5 gives 3, but -2.5 gives -2, where std::round would give
// -3.
int rounded(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// Everything a run changes, as the walk has always kept it.
struct State {
    double x;
    double y;
    double heading;
    std::int64_t steps;
    std::int32_t pen_up;
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
    std::int32_t turns;
    std::int32_t right_turns;
    std::int32_t left_turns;
    std::int32_t loops;
    std::int32_t pos_loops;
    std::int32_t neg_loops;
    std::int32_t color_changes;
    std::int32_t repeat_blocks;
    std::int32_t repetitions;
    double fwd_distance;
    // From the start, unchanged.
    double x_scale;
    double y_scale;
    std::int32_t pen_width;
    std::int64_t max_steps;
};

// One walk over a tree. A rect that is not null makes it a measuring walk, which widens the rect
// and draws no lines; a null surface leaves out pens and lines. terminal and node return 1 to go
// on and 0 to stop everything.
struct Run {
    Surface* surface;
    State* s;
    Rect* rect;

    void select_pen() {
        if (surface) {
            surface->select_pen(s->pen_width, s->red & 0xFF, s->green & 0xFF, s->blue & 0xFF);
        }
    }

    void forward(int d) {
        // Degrees to radians through a rounded 1/360 and a shortened 2 pi. Other digits or another
        // order of multiplying could change the last bits, and results are compared for exact
        // equality.
        const double a = s->heading * 0.002777777777777778 * 6.283185307;
        const double old_x = s->x;
        const double old_y = s->y;
        s->x = s->x + std::cos(a) * d * s->x_scale;
        s->y = s->y + std::sin(a) * d * s->y_scale;
        // Measuring takes in the end of every move, pen up or down, so moves that draw nothing
        // still widen the bounds.
        if (rect) {
            const int x = rounded(s->x);
            const int y = rounded(s->y);
            if (x > rect->right) {
                rect->right = x;
            }
            if (x < rect->left) {
                rect->left = x;
            }
            if (y > rect->bottom) {
                rect->bottom = y;
            }
            if (y < rect->top) {
                rect->top = y;
            }
        } else if (s->pen_up == 0 && surface) {
            surface->move_to(rounded(old_x), rounded(old_y));
            surface->line_to(rounded(s->x), rounded(s->y));
        }
        // Adds the program's own distance, not the scaled one, so measure and draw runs of one
        // program report the same total.
        s->fwd_distance += d;
    }

    void turn(int angle) {
        ++s->turns;
        if (angle >= 0) {
            ++s->right_turns;
        } else {
            ++s->left_turns;
        }
        s->heading += angle;
        // Exactly 360 is kept: 315 + 45 stays at 360 with no loop counted, and a further 90 gives
        // 450, which wraps to 90 and counts one.
        while (s->heading > 360) {
            s->heading -= 360;
            ++s->loops;
            ++s->pos_loops;
        }
        while (s->heading < -360) {
            s->heading += 360;
            ++s->loops;
            ++s->neg_loops;
        }
    }

    void colour(int op) {
        static constexpr int increments[] = {1, 2, 3, 8, 16, 32, 64};
        // Relies on the colour codes running on without gaps, seven each for red, green and blue.
        // k = 9 is green with increments[2], so it adds 3. Channels wrap at 256: 250 + 16 becomes
        // 10.
        const int k = op - RED_1;
        std::int32_t* channel = k < 7 ? &s->red : k < 14 ? &s->green : &s->blue;
        *channel = (*channel + increments[k % 7]) % 256;
        ++s->color_changes;
        select_pen();
    }

    int terminal(int op) {
        static constexpr int distances[] = {1, 2, 3, 5, 10, 50, 100};
        static constexpr int angles[] = {1, 2, 3, 5, 10, 15, 45, 90};
        // The step is counted before the check, so the terminal that breaks the limit is counted
        // but not carried out. With max_steps 0 the first terminal ends the run with steps at 1.
        if (++s->steps > s->max_steps) {
            return 0;
        }
        if (op == PEN_UP || op == PEN_DOWN) {
            s->pen_up = op == PEN_UP;
        } else if (op >= FWD_1 && op <= FWD_100) {
            forward(distances[op - FWD_1]);
        } else if (op >= RIGHT_1 && op <= RIGHT_90) {
            turn(angles[op - RIGHT_1]);
        } else if (op >= LEFT_1 && op <= LEFT_90) {
            turn(-angles[op - LEFT_1]);
        } else if (op >= RED_1 && op <= BLU_64) {
            colour(op);
        }
        return 1;
    }

    int node(const ExprNode* n) {
        if (n->kind == TERMINAL) {
            return terminal(n->op);
        }
        // A node of any other kind is passed over without counting a step.
        if (n->kind != FUNCTION) {
            return 1;
        }
        if (n->op == IF_PEN_UP || n->op == IF_PEN_DOWN) {
            const bool holds = n->op == IF_PEN_UP ? s->pen_up == 1 : s->pen_up != 1;
            // Child 0 runs when the condition holds, child 1 otherwise. With fewer than two
            // children neither runs, even if child 0 is the one wanted.
            if (n->num_children < 2 || !n->children || !n->children[holds ? 0 : 1]) {
                return 1;
            }
            return node(n->children[holds ? 0 : 1]) ? 1 : 0;
        }
        static constexpr int counts[] = {2, 3, 5, 10, 50, 100};
        const int count = n->op >= REPEAT_2 && n->op <= REPEAT_100 ? counts[n->op - REPEAT_2] : 1;
        // Counted on entry and in full, so a loop cut short by the step limit still adds its whole
        // count. REPEAT_5 inside REPEAT_2, run to the end, gives 3 blocks and 2 + 5 + 5 = 12
        // repetitions.
        if (count > 1) {
            ++s->repeat_blocks;
            s->repetitions += count;
        }
        for (int r = 0; r < count; ++r) {
            if (n->num_children <= 0 || !n->children) {
                return 1;
            }
            for (int i = 0; i < n->num_children; ++i) {
                if (n->children[i] && !node(n->children[i])) {
                    return 0;
                }
            }
        }
        return 1;
    }
};

} // namespace

TurtleResult reference_run(Surface* surface, const TurtleStart& start, const ExprNode* root,
                           RunMode mode) {
    // Filled by position, so the values must stay in the order of State's fields.
    State state{start.origin_x,
                start.origin_y,
                start.heading,
                0,
                start.pen_up,
                start.red,
                start.green,
                start.blue,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                0,
                start.x_scale,
                start.y_scale,
                start.pen_width,
                start.max_steps};
    // Starts as the single point 0, 0, so the bounds take in that point wherever the moves go.
    Rect bounds{0, 0, 0, 0};
    Rect* rect = mode == RunMode::Measure ? &bounds : nullptr;
    Run run{surface, &state, rect};
    run.select_pen();
    const int result = run.node(root);
    if (rect) {
        // Negative insets push the sides outwards, so a program that never moves still has bounds
        // with a width and height to divide by.
        inset_rect(rect, -2, -2);
    }
    TurtleResult out;
    out.finished = result != 0;
    out.bounds = bounds;
    out.x = state.x;
    out.y = state.y;
    out.heading = state.heading;
    out.pen_up = state.pen_up;
    out.red = state.red;
    out.green = state.green;
    out.blue = state.blue;
    out.counters = {state.steps,         state.turns,       state.right_turns, state.left_turns,
                    state.loops,         state.pos_loops,   state.neg_loops,   state.color_changes,
                    state.repeat_blocks, state.repetitions, state.fwd_distance};
    return out;
}

// Maps the bounds' left and bottom to 0 and flips y. Bounds of left -2, top -2, right 42, bottom
// 20 in 88 x 88 give scales 2 and -4 and origin 4, 80: the point -2, 20 lands on 0, 0 and 42, -2
// on 88, 88. Neither side of the bounds may have zero length.
TurtleStart reference_fitted_start(const TurtleStart& start, const Rect& b, float width,
                                   float height) {
    const float sx = width / static_cast<float>(b.right - b.left);
    const float sy = height / static_cast<float>(b.bottom - b.top);
    TurtleStart fitted = start;
    fitted.origin_x = -(static_cast<float>(b.left) * sx);
    fitted.origin_y = static_cast<float>(b.bottom) * sy;
    fitted.x_scale = sx;
    fitted.y_scale = -sy;
    return fitted;
}

TurtleResult reference_draw_fitted(Surface* surface, const TurtleStart& start,
                                   const ExprNode* program, float width, float height) {
    // Scaling changes neither the pen state nor the steps, so the draw run takes the same branches
    // and stops at the same terminal as this one.
    const Rect b = reference_run(surface, start, program, RunMode::Measure).bounds;
    return reference_run(surface, reference_fitted_start(start, b, width, height), program,
                         RunMode::Draw);
}
