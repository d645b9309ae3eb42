#include "interp/turtle.h"

#include "interp/heading_trig.h"
#include "interp/move_log.h"
#include "interp/round_coordinate.h"
#include "interp/turtle_code.h"
#include "programs/error_log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

int channel(int value) {
    return ((value % 256) + 256) % 256;
}

// Counters stop at the 32-bit limit: a step limit past it, or loops that run
// no terminal, can count more than 32 bits hold.
void add_count(std::int32_t* counter, std::int64_t amount) {
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    *counter = static_cast<std::int32_t>(std::min(most, *counter + std::min(amount, most)));
}

// What a pass over a loop's children starts from.
struct PassStart {
    std::int64_t steps;
    std::int32_t repeat_blocks;
    std::int32_t repetitions;
};

// A REPEAT whose children are being run: rounds is how many passes over the
// children are left, counting this one.
struct Loop {
    int rounds;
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

// What changes at nearly every step, held in locals during a run so that no
// store through the log or the surface makes the compiler reload it.
struct Hot {
    std::int64_t steps;
    double x;
    double y;
    double heading;
    HeadingTrig trig; // cos and sin of heading
    Rect bounds;
};

// One run: draws on surface (may be null) in draw mode, collects bounds in
// measure mode (rect given), and records the moves when log is given.
struct Run {
    Surface* surface;
    TurtleState* state;
    Rect* rect;
    MoveLog* log;
    const HeadingTrigTable& table = heading_trig_table();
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

    HeadingTrig trig_of(double heading) const {
        if (const HeadingTrig* entry = table_trig(table, heading)) {
            return *entry;
        }
        const double angle = heading_radians(heading);
        return {std::cos(angle), std::sin(angle)};
    }

    [[gnu::always_inline]] void forward(Hot& hot, double distance) {
        const double step_x = hot.trig.cos * distance;
        const double step_y = hot.trig.sin * distance;
        const double old_x = hot.x;
        const double old_y = hot.y;
        hot.x += step_x * state->x_scale;
        hot.y += step_y * state->y_scale;
        if (rect) {
            const std::int32_t x = round_coordinate(hot.x);
            const std::int32_t y = round_coordinate(hot.y);
            hot.bounds.right = std::max(hot.bounds.right, x);
            hot.bounds.left = std::min(hot.bounds.left, x);
            hot.bounds.bottom = std::max(hot.bounds.bottom, y);
            hot.bounds.top = std::min(hot.bounds.top, y);
            if (log) {
                log->moves.push_back(
                    {state->pen_up == 0 ? LoggedMove::PenDownMove : LoggedMove::PenUpMove, 0,
                     step_x, step_y});
            }
        } else if (state->pen_up == 0 && surface) {
            surface->move_to(round_coordinate(old_x), round_coordinate(old_y));
            surface->line_to(round_coordinate(hot.x), round_coordinate(hot.y));
        }
        state->fwd_distance += distance;
    }

    [[gnu::always_inline]] void turn(Hot& hot, double angle) {
        add_count(&state->turns, 1);
        add_count(angle >= 0 ? &state->right_turns : &state->left_turns, 1);
        hot.heading += angle;
        while (hot.heading > 360) {
            hot.heading -= 360;
            add_count(&state->loops, 1);
            add_count(&state->pos_loops, 1);
        }
        while (hot.heading < -360) {
            hot.heading += 360;
            add_count(&state->loops, 1);
            add_count(&state->neg_loops, 1);
        }
        hot.trig = trig_of(hot.heading);
    }

    void colour(const TurtleInstr& instr) {
        std::int32_t* value = instr.channel == 0   ? &state->red
                              : instr.channel == 1 ? &state->green
                                                   : &state->blue;
        *value = channel(*value + static_cast<int>(instr.amount));
        add_count(&state->color_changes, 1);
        select_pen();
    }

    PassStart pass_start(std::int64_t steps) const {
        return {steps, state->repeat_blocks, state->repetitions};
    }

    // The loop's pass has ended: true when another one starts.
    bool next_pass(std::int64_t steps) {
        Loop& loop = loops.back();
        if (--loop.rounds == 0) {
            loops.pop_back();
            return false;
        }
        if (steps == loop.pass.steps) {
            count_repeated_passes(state, loop.pass, loop.rounds);
            loops.pop_back();
            return false;
        }
        loop.pass = pass_start(steps);
        return true;
    }

    static void report(const TurtleInstr& instr) {
        if (instr.kind == TurtleInstr::ReportChildCount) {
            error_logf("ERROR INTERPLOGO: NUM CHILDREN is %d!\n", instr.target);
        } else if (instr.kind == TurtleInstr::ReportNoChildren) {
            error_logf("ERROR INTERPLOGO: CHILDREN is NULL!\n");
        } else {
            error_logf("ERROR INTERPLOGO: CHILD[%d] is NULL!\n", instr.target);
        }
    }

    // The loops live on the heap, and the tree is laid out flat first, so a
    // program as deep as the reader allows runs without touching the call
    // stack's limit.
    int walk(const ExprNode* node) {
        std::vector<TurtleInstr> code;
        compile_turtle_code(node, &code);
        Hot hot{state->steps,         state->x, state->y, state->heading, trig_of(state->heading),
                rect ? *rect : Rect{}};
        const int result = execute(code, hot);
        state->steps = hot.steps;
        state->x = hot.x;
        state->y = hot.y;
        state->heading = hot.heading;
        if (rect) {
            *rect = hot.bounds;
        }
        return result;
    }

    int execute(const std::vector<TurtleInstr>& code, Hot& hot) {
        const std::int64_t max_steps = state->max_steps;
        const TurtleInstr* const instrs = code.data();
        const std::size_t size = code.size();
        for (std::size_t pc = 0; pc < size;) {
            const TurtleInstr& instr = instrs[pc++];
            if (instr.kind <= TurtleInstr::Step && ++hot.steps > max_steps) {
                return 0;
            }
            switch (instr.kind) {
            case TurtleInstr::PenUp:
                state->pen_up = 1;
                break;
            case TurtleInstr::PenDown:
                state->pen_up = 0;
                break;
            case TurtleInstr::Forward:
                forward(hot, instr.amount);
                break;
            case TurtleInstr::Turn:
                turn(hot, instr.amount);
                break;
            case TurtleInstr::Colour:
                colour(instr);
                break;
            case TurtleInstr::Step:
                break;
            case TurtleInstr::RepeatCount:
            case TurtleInstr::LoopBegin:
                add_count(&state->repeat_blocks, 1);
                add_count(&state->repetitions, instr.target);
                if (instr.kind == TurtleInstr::LoopBegin) {
                    loops.push_back({instr.target, pass_start(hot.steps)});
                }
                break;
            case TurtleInstr::LoopEnd:
                if (next_pass(hot.steps)) {
                    pc = static_cast<std::size_t>(instr.target);
                }
                break;
            case TurtleInstr::IfPenUp:
                if (state->pen_up != 1) {
                    pc = static_cast<std::size_t>(instr.target);
                }
                break;
            case TurtleInstr::IfPenDown:
                if (state->pen_up == 1) {
                    pc = static_cast<std::size_t>(instr.target);
                }
                break;
            case TurtleInstr::Jump:
                pc = static_cast<std::size_t>(instr.target);
                break;
            case TurtleInstr::ReportChildCount:
            case TurtleInstr::ReportNoChildren:
            case TurtleInstr::ReportNullChild:
                report(instr);
                break;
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

int measure_and_log(TurtleState* state, const ExprNode* root, Rect* rect, MoveLog* log) {
    log->moves.clear();
    log->pen_width = state->pen_width;
    return Run{nullptr, state, rect, log}.run(root);
}
