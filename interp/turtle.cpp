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
// store through the log or the surface makes the compiler reload it. The
// counters only ever grow, so counting them unbounded and stopping them at
// the 32-bit limit once, at the end, gives what stopping them at every step
// gives.
struct Hot {
    std::int64_t steps;
    double x;
    double y;
    double heading;
    // A whole heading in -360..360 stays whole, since every angle is: it is
    // then kept as an integer and its trig read from the table directly.
    bool whole;
    int whole_heading;
    HeadingTrig trig; // cos and sin of heading
    Rect bounds;
    std::int32_t pen_up;
    double fwd_distance;
    std::int64_t turns, right_turns, left_turns, loops, pos_loops, neg_loops, color_changes;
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
                    {hot.pen_up == 0 ? LoggedMove::PenDownMove : LoggedMove::PenUpMove, 0, step_x,
                     step_y});
            }
        } else if (hot.pen_up == 0 && surface) {
            surface->move_to(round_coordinate(old_x), round_coordinate(old_y));
            surface->line_to(round_coordinate(hot.x), round_coordinate(hot.y));
        }
        hot.fwd_distance += distance;
    }

    [[gnu::always_inline]] void turn(Hot& hot, int angle) {
        ++hot.turns;
        ++(angle >= 0 ? hot.right_turns : hot.left_turns);
        if (hot.whole) {
            int heading = hot.whole_heading + angle;
            while (heading > 360) {
                heading -= 360;
                ++hot.loops;
                ++hot.pos_loops;
            }
            while (heading < -360) {
                heading += 360;
                ++hot.loops;
                ++hot.neg_loops;
            }
            hot.whole_heading = heading;
            hot.trig = table.entries[heading + kTableHeadingLimit];
            return;
        }
        hot.heading += angle;
        while (hot.heading > 360) {
            hot.heading -= 360;
            ++hot.loops;
            ++hot.pos_loops;
        }
        while (hot.heading < -360) {
            hot.heading += 360;
            ++hot.loops;
            ++hot.neg_loops;
        }
        hot.trig = trig_of(hot.heading);
    }

    [[gnu::always_inline]] void colour(Hot& hot, const TurtleInstr& instr) {
        std::int32_t* value = instr.channel == 0   ? &state->red
                              : instr.channel == 1 ? &state->green
                                                   : &state->blue;
        *value = channel(*value + instr.amount);
        ++hot.color_changes;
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
        } else {
            error_logf("ERROR INTERPLOGO: CHILD[%d] is NULL!\n", instr.target);
        }
    }

    static void put_count(std::int32_t* counter, std::int64_t value) {
        *counter = static_cast<std::int32_t>(
            std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
    }

    // The loops live on the heap, and the tree is laid out flat first, so a
    // program as deep as the reader allows runs without touching the call
    // stack's limit.
    int walk(const Tree& tree) {
        // Kept from one run to the next: a surface never starts another run
        // on the same thread while one runs.
        static thread_local std::vector<TurtleInstr> code;
        compile_turtle_code(tree, &code);
        return execute(code);
    }

    [[gnu::always_inline]] Hot start() const {
        const HeadingTrig* whole = table_trig(table, state->heading);
        return {state->steps,
                state->x,
                state->y,
                state->heading,
                whole != nullptr,
                static_cast<int>(whole ? state->heading : 0),
                trig_of(state->heading),
                rect ? *rect : Rect{},
                state->pen_up,
                state->fwd_distance,
                state->turns,
                state->right_turns,
                state->left_turns,
                state->loops,
                state->pos_loops,
                state->neg_loops,
                state->color_changes};
    }

    [[gnu::always_inline]] int finish(const Hot& hot, int result) {
        state->steps = hot.steps;
        state->x = hot.x;
        state->y = hot.y;
        state->heading = hot.whole ? hot.whole_heading : hot.heading;
        state->pen_up = hot.pen_up;
        state->fwd_distance = hot.fwd_distance;
        put_count(&state->turns, hot.turns);
        put_count(&state->right_turns, hot.right_turns);
        put_count(&state->left_turns, hot.left_turns);
        put_count(&state->loops, hot.loops);
        put_count(&state->pos_loops, hot.pos_loops);
        put_count(&state->neg_loops, hot.neg_loops);
        put_count(&state->color_changes, hot.color_changes);
        if (rect) {
            *rect = hot.bounds;
        }
        return result;
    }

    // Goes on at line, the next instruction, after a control instruction;
    // when line starts a straight line of terminals, their steps count here.
    // When the step limit falls within it, the terminal that would go past
    // the limit is overwritten with a Stop: the run then stops there, as the
    // walk does, and the line needs no test per terminal.
    [[gnu::always_inline]] static void enter(Hot& hot, std::int64_t max_steps, TurtleInstr* line) {
        const std::int32_t steps = line->line_steps;
        if (hot.steps + steps > max_steps && steps > 0) [[unlikely]] {
            std::int64_t allowed = std::max<std::int64_t>(0, max_steps - hot.steps);
            hot.steps += allowed;
            for (; allowed >= instr_steps(line->kind); ++line) {
                allowed -= instr_steps(line->kind);
            }
            if (allowed > 0) {
                // The limit falls between the two moves of a pair: the first
                // stays, alone.
                line->kind = line->kind <= TurtleInstr::TurnForward ? TurtleInstr::Turn
                                                                    : TurtleInstr::Forward;
                ++line;
            }
            line->kind = TurtleInstr::Stop;
            return;
        }
        hot.steps += steps;
    }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic" // labels as values
    // Each instruction jumps straight to the next one's handler (labels as
    // values, which GCC and clang offer), so every handler has an indirect
    // jump of its own for the branch predictor to learn, where a switch has
    // one for all. What changes at every step stays in the local hot.
    int execute(std::vector<TurtleInstr>& code) {
        static const void* const handlers[] = {
            &&pen_up,       &&pen_down,   &&forward,      &&turn,         &&colour,
            &&step,         &&turn_turn,  &&turn_forward, &&forward_turn, &&forward_forward,
            &&repeat_count, &&loop_begin, &&loop_end,     &&if_pen_up,    &&if_pen_down,
            &&jump,         &&report,     &&report,       &&stop,         &&end,
        };
        static_assert(std::size(handlers) == TurtleInstr::End + 1);
        Hot hot = start();
        const std::int64_t max_steps = state->max_steps;
        TurtleInstr* const instrs = code.data();
        TurtleInstr* next = instrs;
        const TurtleInstr* instr = instrs;
        // To the next instruction; after a control one, with the straight line
        // of terminals it enters counted and checked against the limit.
#define NEXT_INSTR() goto* handlers[(instr = next++)->kind]
#define ENTER_LINE()                                                                               \
    enter(hot, max_steps, next);                                                                   \
    NEXT_INSTR()
#define CONTINUE_OR_JUMP(jumps)                                                                    \
    if (jumps) {                                                                                   \
        next = instrs + instr->target;                                                             \
    }                                                                                              \
    ENTER_LINE()

        NEXT_INSTR();
    pen_up:
        hot.pen_up = 1;
        NEXT_INSTR();
    pen_down:
        hot.pen_up = 0;
        NEXT_INSTR();
    forward:
        forward(hot, instr->amount);
        NEXT_INSTR();
    turn:
        turn(hot, instr->amount);
        NEXT_INSTR();
    colour:
        colour(hot, *instr);
        NEXT_INSTR();
    step:
        NEXT_INSTR();
    turn_turn:
        turn(hot, instr->amount);
        turn(hot, instr->target);
        NEXT_INSTR();
    turn_forward:
        turn(hot, instr->amount);
        forward(hot, instr->target);
        NEXT_INSTR();
    forward_turn:
        forward(hot, instr->amount);
        turn(hot, instr->target);
        NEXT_INSTR();
    forward_forward:
        forward(hot, instr->amount);
        forward(hot, instr->target);
        NEXT_INSTR();
    repeat_count:
        add_count(&state->repeat_blocks, 1);
        add_count(&state->repetitions, instr->target);
        ENTER_LINE();
    loop_begin:
        add_count(&state->repeat_blocks, 1);
        add_count(&state->repetitions, instr->target);
        loops.push_back({instr->target, pass_start(hot.steps)});
        ENTER_LINE();
    loop_end:
        CONTINUE_OR_JUMP(next_pass(hot.steps));
    if_pen_up:
        CONTINUE_OR_JUMP(hot.pen_up != 1);
    if_pen_down:
        CONTINUE_OR_JUMP(hot.pen_up == 1);
    jump:
        CONTINUE_OR_JUMP(true);
    report:
        report(*instr);
        ENTER_LINE();
    stop:
        ++hot.steps; // the step past the limit
        return finish(hot, 0);
    end:
        return finish(hot, 1);
#undef CONTINUE_OR_JUMP
#undef ENTER_LINE
#undef NEXT_INSTR
    }
#pragma GCC diagnostic pop

    int run(const Tree& tree) {
        if (rect) {
            *rect = Rect{0, 0, 0, 0};
        }
        state->x = state->origin_x;
        state->y = state->origin_y;
        select_pen();
        int result = walk(tree);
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

int run_turtle(Surface* surface, TurtleState* state, const Tree& program, Rect* rect) {
    return Run{surface, state, rect, nullptr}.run(program);
}

int measure_and_log(TurtleState* state, const Tree& program, Rect* rect, MoveLog* log) {
    log->moves.clear();
    log->pen_width = state->pen_width;
    return Run{nullptr, state, rect, log}.run(program);
}
