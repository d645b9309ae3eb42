#include "interp/turtle.h"

#include "programs/error_log.h"
#include "programs/ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Degrees to radians, with these two constants exactly.
constexpr double kPerDegree = 0.002777777777777778;
constexpr double kTwoPi = 6.283185307;

constexpr double kForwardDistance[] = {1, 2, 3, 5, 10, 50, 100}; // FWD_1 ..
constexpr double kTurnAngle[] = {1, 2, 3, 5, 10, 15, 45, 90};    // RIGHT_1 .., LEFT_1 ..
constexpr int kColourStep[] = {1, 2, 3, 8, 16, 32, 64};          // RED_1 .., GRN_1 .., BLU_1 ..
constexpr int kRepeatCount[] = {2, 3, 5, 10, 50, 100};           // REPEAT_2 ..

int channel(int value) {
    return ((value % 256) + 256) % 256;
}

// Rounded coordinates are held within +-1e9: the grown bounds, and any width
// or height taken from them, then still fit in 32 bits.
constexpr double kCoordinateLimit = 1e9;

// floor(v + 0.5); a far-flung turtle saturates at the limit instead of
// wrapping.
std::int32_t round_coordinate(double value) {
    double rounded = std::floor(value + 0.5);
    if (std::isnan(rounded)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(rounded, -kCoordinateLimit, kCoordinateLimit));
}

void select_pen(Surface* surface, const TurtleState* state) {
    if (surface) {
        surface->select_pen(state->pen_width, channel(state->red), channel(state->green),
                            channel(state->blue));
    }
}

void forward(Surface* surface, TurtleState* state, double distance, Rect* rect) {
    double angle = state->heading * kPerDegree * kTwoPi;
    double old_x = state->x;
    double old_y = state->y;
    state->x += std::cos(angle) * distance * state->x_scale;
    state->y += std::sin(angle) * distance * state->y_scale;
    if (rect) {
        std::int32_t x = round_coordinate(state->x);
        std::int32_t y = round_coordinate(state->y);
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
    } else if (state->pen_up == 0 && surface) {
        surface->move_to(round_coordinate(old_x), round_coordinate(old_y));
        surface->line_to(round_coordinate(state->x), round_coordinate(state->y));
    }
    state->fwd_distance += distance;
}

// Counters stop at the 32-bit limit: a step limit past it, or loops that run
// no terminal, can count more than 32 bits hold.
void add_count(std::int32_t* counter, std::int64_t amount) {
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    *counter = static_cast<std::int32_t>(std::min(most, *counter + std::min(amount, most)));
}

void turn(TurtleState* state, double angle) {
    add_count(&state->turns, 1);
    add_count(angle >= 0 ? &state->right_turns : &state->left_turns, 1);
    state->heading += angle;
    while (state->heading > 360) {
        state->heading -= 360;
        add_count(&state->loops, 1);
        add_count(&state->pos_loops, 1);
    }
    while (state->heading < -360) {
        state->heading += 360;
        add_count(&state->loops, 1);
        add_count(&state->neg_loops, 1);
    }
}

void change_colour(Surface* surface, TurtleState* state, std::int32_t* value, int step) {
    *value = channel(*value + step);
    add_count(&state->color_changes, 1);
    select_pen(surface, state);
}

// One terminal; false when it finds the step limit passed.
bool run_terminal(Surface* surface, TurtleState* state, int op, Rect* rect) {
    state->steps += 1;
    if (state->steps > state->max_steps) {
        return false;
    }
    if (op == PEN_UP) {
        state->pen_up = 1;
    } else if (op == PEN_DOWN) {
        state->pen_up = 0;
    } else if (op >= FWD_1 && op <= FWD_100) {
        forward(surface, state, kForwardDistance[op - FWD_1], rect);
    } else if (op >= RIGHT_1 && op <= RIGHT_90) {
        turn(state, kTurnAngle[op - RIGHT_1]);
    } else if (op >= LEFT_1 && op <= LEFT_90) {
        turn(state, -kTurnAngle[op - LEFT_1]);
    } else if (op >= RED_1 && op <= RED_64) {
        change_colour(surface, state, &state->red, kColourStep[op - RED_1]);
    } else if (op >= GRN_1 && op <= GRN_64) {
        change_colour(surface, state, &state->green, kColourStep[op - GRN_1]);
    } else if (op >= BLU_1 && op <= BLU_64) {
        change_colour(surface, state, &state->blue, kColourStep[op - BLU_1]);
    }
    return true;
}

int repeat_count(int op) {
    return op >= REPEAT_2 && op <= REPEAT_100 ? kRepeatCount[op - REPEAT_2] : 1;
}

// What a pass over a loop's children starts from.
struct PassStart {
    std::int64_t steps;
    std::int32_t repeat_blocks;
    std::int32_t repetitions;
};

PassStart pass_start(const TurtleState& state) {
    return {state.steps, state.repeat_blocks, state.repetitions};
}

// A BLOCK or REPEAT node whose children are being run: rounds is how many
// passes over the children are left, next the child to run in this pass.
struct Loop {
    const ExprNode* node;
    int rounds;
    int next;
    PassStart pass;
};

// A pass that ran no terminal left the turtle as it was, so each pass still
// to come would only count the same repeat entries again; count them at once
// instead of running nested empty loops for ever.
void count_repeated_passes(TurtleState* state, const PassStart& pass, int rounds) {
    const std::int64_t blocks = state->repeat_blocks - std::int64_t{pass.repeat_blocks};
    const std::int64_t repetitions = state->repetitions - std::int64_t{pass.repetitions};
    add_count(&state->repeat_blocks, blocks * rounds);
    add_count(&state->repetitions, repetitions * rounds);
}

// Starts node: runs it when it is a terminal, follows an IF to the child it
// chooses, or opens a loop frame. False when the step limit was reached.
bool enter(Surface* surface, TurtleState* state, const ExprNode* node, Rect* rect,
           std::vector<Loop>& loops) {
    while (node) {
        if (node->kind == TERMINAL) {
            return run_terminal(surface, state, node->op, rect);
        }
        if (node->kind != FUNCTION) {
            return true;
        }
        if (node->op == IF_PEN_UP || node->op == IF_PEN_DOWN) {
            bool holds = node->op == IF_PEN_UP ? state->pen_up == 1 : state->pen_up != 1;
            int chosen = holds ? 0 : 1;
            if (node->num_children < 2) {
                error_logf("ERROR INTERPLOGO: NUM CHILDREN is %d!\n", node->num_children);
                return true;
            }
            if (!node->children) {
                error_logf("ERROR INTERPLOGO: CHILDREN is NULL!\n");
                return true;
            }
            if (!node->children[chosen]) {
                error_logf("ERROR INTERPLOGO: CHILD[%d] is NULL!\n", chosen);
                return true;
            }
            node = node->children[chosen];
            continue;
        }
        int count = repeat_count(node->op);
        if (count > 1) {
            add_count(&state->repeat_blocks, 1);
            add_count(&state->repetitions, count);
        }
        if (node->num_children > 0 && node->children) {
            loops.push_back({node, count, 0, pass_start(*state)});
        }
        return true;
    }
    return true;
}

} // namespace

TurtleState initial_turtle_state() {
    TurtleState state{};
    state.init_heading = 0;
    state.init_pen_up = 0;
    state.init_pen_width = 0;
    state.init_red = state.init_green = state.init_blue = 0;
    state.max_steps = kDefaultMaxSteps;
    reset_turtle(&state);
    return state;
}

void reset_turtle(TurtleState* state) {
    state->heading = state->init_heading;
    state->pen_up = state->init_pen_up;
    state->pen_width = state->init_pen_width;
    state->red = state->init_red;
    state->green = state->init_green;
    state->blue = state->init_blue;
    state->origin_x = state->origin_y = 0.0;
    state->x_scale = state->y_scale = 1.0;
    state->steps = 0;
    state->fwd_distance = 0.0;
    state->turns = state->right_turns = state->left_turns = 0;
    state->loops = state->pos_loops = state->neg_loops = 0;
    state->color_changes = state->repeat_blocks = state->repetitions = 0;
}

int run_turtle(Surface* surface, TurtleState* state, const ExprNode* root, Rect* rect) {
    if (rect) {
        *rect = Rect{0, 0, 0, 0};
    }
    state->x = state->origin_x;
    state->y = state->origin_y;
    select_pen(surface, state);
    int result = interp_logo(surface, state, root, rect);
    if (rect) {
        inset_rect(rect, -2, -2);
    }
    return result;
}

// The loops live on the heap, so a program as deep as the reader allows runs
// without touching the call stack's limit.
int interp_logo(Surface* surface, TurtleState* state, const ExprNode* node, Rect* rect) {
    std::vector<Loop> loops;
    if (!enter(surface, state, node, rect, loops)) {
        return 0;
    }
    while (!loops.empty()) {
        Loop& loop = loops.back();
        if (loop.next == loop.node->num_children) {
            loop.next = 0;
            if (--loop.rounds == 0) {
                loops.pop_back();
                continue;
            }
            if (state->steps == loop.pass.steps) {
                count_repeated_passes(state, loop.pass, loop.rounds);
                loops.pop_back();
                continue;
            }
            loop.pass = pass_start(*state);
        }
        int index = loop.next++;
        const ExprNode* child = loop.node->children[index];
        if (!child) {
            error_logf("ERROR INTERPLOGO: CHILD[%d] is NULL!\n", index);
            continue;
        }
        if (!enter(surface, state, child, rect, loops)) {
            return 0;
        }
    }
    return 1;
}
