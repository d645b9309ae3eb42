#include "interp/turtle.h"

#include "interp/heading_trig.h"
#include "interp/move_log.h"
#include "interp/round_coordinate.h"
#include "programs/error_log.h"
#include "programs/ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double kForwardDistance[] = {1, 2, 3, 5, 10, 50, 100}; // FWD_1 ..
constexpr double kTurnAngle[] = {1, 2, 3, 5, 10, 15, 45, 90};    // RIGHT_1 .., LEFT_1 ..
constexpr int kColourStep[] = {1, 2, 3, 8, 16, 32, 64};          // RED_1 .., GRN_1 .., BLU_1 ..
constexpr int kRepeatCount[] = {2, 3, 5, 10, 50, 100};           // REPEAT_2 ..

int channel(int value) {
    return ((value % 256) + 256) % 256;
}

// Counters stop at the 32-bit limit: a step limit past it, or loops that run
// no terminal, can count more than 32 bits hold.
void add_count(std::int32_t* counter, std::int64_t amount) {
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    *counter = static_cast<std::int32_t>(std::min(most, *counter + std::min(amount, most)));
}

// What a terminal does, looked up by its code.
struct TerminalAction {
    enum Kind : std::uint8_t { Nothing, PenUp, PenDown, Forward, Turn, Colour } kind;
    std::uint8_t channel; // Colour: 0 red, 1 green, 2 blue
    double amount;        // Forward: distance; Turn: degrees; Colour: step
};

struct ActionTable {
    TerminalAction by_code[256]; // by the code's byte: codes below 0 or past 46 do nothing
    constexpr ActionTable() : by_code{} {
        by_code[PEN_UP].kind = TerminalAction::PenUp;
        by_code[PEN_DOWN].kind = TerminalAction::PenDown;
        for (int i = 0; i < 7; ++i) {
            by_code[FWD_1 + i] = {TerminalAction::Forward, 0, kForwardDistance[i]};
            by_code[RED_1 + i] = {TerminalAction::Colour, 0, double(kColourStep[i])};
            by_code[GRN_1 + i] = {TerminalAction::Colour, 1, double(kColourStep[i])};
            by_code[BLU_1 + i] = {TerminalAction::Colour, 2, double(kColourStep[i])};
        }
        for (int i = 0; i < 8; ++i) {
            by_code[RIGHT_1 + i] = {TerminalAction::Turn, 0, kTurnAngle[i]};
            by_code[LEFT_1 + i] = {TerminalAction::Turn, 0, -kTurnAngle[i]};
        }
    }
};

constexpr ActionTable kActions;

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

// One run: draws on surface (may be null) in draw mode, collects bounds in
// measure mode (rect given), and records the moves when log is given.
struct Run {
    Surface* surface;
    TurtleState* state;
    Rect* rect;
    MoveLog* log;
    const HeadingTrigTable& trig = heading_trig_table();
    std::vector<Loop> loops = {};

    void select_pen() {
        if (surface) {
            surface->select_pen(state->pen_width, channel(state->red), channel(state->green),
                                channel(state->blue));
        }
        if (log) {
            log->moves.push_back(
                {LoggedMove::SelectPen, cell_colour(state->red, state->green, state->blue), 0, 0});
        }
    }

    [[gnu::always_inline]] void forward(double distance) {
        double c;
        double s;
        if (const HeadingTrig* entry = table_trig(trig, state->heading)) {
            c = entry->cos;
            s = entry->sin;
        } else {
            const double angle = heading_radians(state->heading);
            c = std::cos(angle);
            s = std::sin(angle);
        }
        const double step_x = c * distance;
        const double step_y = s * distance;
        const double old_x = state->x;
        const double old_y = state->y;
        state->x += step_x * state->x_scale;
        state->y += step_y * state->y_scale;
        if (rect) {
            const std::int32_t x = round_coordinate(state->x);
            const std::int32_t y = round_coordinate(state->y);
            rect->right = std::max(rect->right, x);
            rect->left = std::min(rect->left, x);
            rect->bottom = std::max(rect->bottom, y);
            rect->top = std::min(rect->top, y);
            if (log) {
                log->moves.push_back(
                    {state->pen_up == 0 ? LoggedMove::PenDownMove : LoggedMove::PenUpMove, 0,
                     step_x, step_y});
            }
        } else if (state->pen_up == 0 && surface) {
            surface->move_to(round_coordinate(old_x), round_coordinate(old_y));
            surface->line_to(round_coordinate(state->x), round_coordinate(state->y));
        }
        state->fwd_distance += distance;
    }

    [[gnu::always_inline]] void turn(double angle) {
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

    // One terminal; false when it finds the step limit passed.
    [[gnu::always_inline]] bool terminal(int op) {
        state->steps += 1;
        if (state->steps > state->max_steps) {
            return false;
        }
        const TerminalAction& action = kActions.by_code[static_cast<std::uint8_t>(op)];
        switch (action.kind) {
        case TerminalAction::PenUp:
            state->pen_up = 1;
            break;
        case TerminalAction::PenDown:
            state->pen_up = 0;
            break;
        case TerminalAction::Forward:
            forward(action.amount);
            break;
        case TerminalAction::Turn:
            turn(action.amount);
            break;
        case TerminalAction::Colour: {
            std::int32_t* value = action.channel == 0   ? &state->red
                                  : action.channel == 1 ? &state->green
                                                        : &state->blue;
            *value = channel(*value + static_cast<int>(action.amount));
            add_count(&state->color_changes, 1);
            select_pen();
            break;
        }
        case TerminalAction::Nothing:
            break;
        }
        return true;
    }

    // Starts node: runs it when it is a terminal, follows an IF to the child
    // it chooses, or opens a loop frame. False when the step limit was reached.
    bool enter(const ExprNode* node) {
        while (node) {
            if (node->kind == TERMINAL) {
                return terminal(node->op);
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
            int count = node->op >= REPEAT_2 && node->op <= REPEAT_100
                            ? kRepeatCount[node->op - REPEAT_2]
                            : 1;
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

    // The loops live on the heap, so a program as deep as the reader allows
    // runs without touching the call stack's limit.
    int walk(const ExprNode* node) {
        if (!enter(node)) {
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
            // Most children are terminals: run them here, without the call.
            if (child->kind == TERMINAL ? !terminal(child->op) : !enter(child)) {
                return 0;
            }
        }
        return 1;
    }

    int run(const ExprNode* root) {
        if (rect) {
            *rect = Rect{0, 0, 0, 0};
        }
        state->x = state->origin_x;
        state->y = state->origin_y;
        select_pen();
        int result = walk(root);
        if (rect) {
            inset_rect(rect, -2, -2);
        }
        return result;
    }
};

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
    return Run{surface, state, rect, nullptr}.run(root);
}

int interp_logo(Surface* surface, TurtleState* state, const ExprNode* node, Rect* rect) {
    return Run{surface, state, rect, nullptr}.walk(node);
}

int measure_and_log(TurtleState* state, const ExprNode* root, Rect* rect, MoveLog* log) {
    log->moves.clear();
    log->pen_width = state->pen_width;
    return Run{nullptr, state, rect, log}.run(root);
}
