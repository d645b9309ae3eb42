#include "interp/turtle.h"

#include "interp/heading_trig.h"
#include "interp/move_log.h"
#include "interp/round_coordinate.h"
#include "interp/turtle_code.h"
#include "programs/error_log.h"

#include <algorithm>
#include <cassert>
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
void count_repeated_passes(TurtleCounters* counters, const PassStart& pass, int rounds) {
    const std::int64_t blocks = counters->repeat_blocks - std::int64_t{pass.repeat_blocks};
    const std::int64_t repetitions = counters->repetitions - std::int64_t{pass.repetitions};
    add_count(&counters->repeat_blocks, blocks * rounds);
    add_count(&counters->repetitions, repetitions * rounds);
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
    double fwd_distance = 0;
    std::int64_t turns = 0, right_turns = 0, left_turns = 0, loops = 0, pos_loops = 0,
                 neg_loops = 0, color_changes = 0;
};

// One run from start: draws on surface (may be null) in draw mode, collects
// bounds in measure mode, and records the moves when log is given. What is
// not kept in Hot (the colour, the repeat counts) builds up in result.
struct Run {
    Surface* surface;
    const TurtleStart& start;
    bool measure;
    MoveLog* log;
    TurtleResult result = unmoved_turtle(start);
    const HeadingTrigTable& table = heading_trig_table();
    std::vector<Loop> loops = {};

    void select_pen() {
        if (surface) {
            surface->select_pen(start.pen_width, channel(result.red), channel(result.green),
                                channel(result.blue));
        }
        if (log) {
            log->moves.push_back(
                {LoggedMove::SelectPen, cell_colour(result.red, result.green, result.blue), 0, 0});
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
        hot.x += step_x * start.x_scale;
        hot.y += step_y * start.y_scale;
        if (measure) {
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
        std::int32_t* value = instr.channel == 0   ? &result.red
                              : instr.channel == 1 ? &result.green
                                                   : &result.blue;
        *value = channel(*value + instr.amount);
        ++hot.color_changes;
        select_pen();
    }

    PassStart pass_start(std::int64_t steps) const {
        return {steps, result.counters.repeat_blocks, result.counters.repetitions};
    }

    // The loop's pass has ended: true when another one starts.
    bool next_pass(std::int64_t steps) {
        assert(!loops.empty() && "a loop's end without its begin");
        Loop& loop = loops.back();
        if (--loop.rounds == 0) {
            loops.pop_back();
            return false;
        }
        if (steps == loop.pass.steps) {
            count_repeated_passes(&result.counters, loop.pass, loop.rounds);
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
    void walk(const Tree& node) {
        // Kept from one run to the next: a surface never starts another run
        // on the same thread while one runs.
        static thread_local std::vector<TurtleInstr> code;
        compile_turtle_code(node, start.max_steps, &code);
        execute(code);
    }

    [[gnu::always_inline]] Hot hot_start() const {
        const HeadingTrig* whole = table_trig(table, start.heading);
        return {.steps = 0,
                .x = start.origin_x,
                .y = start.origin_y,
                .heading = start.heading,
                .whole = whole != nullptr,
                .whole_heading = static_cast<int>(whole ? start.heading : 0),
                .trig = trig_of(start.heading),
                .bounds = Rect{0, 0, 0, 0},
                .pen_up = start.pen_up};
    }

    [[gnu::always_inline]] void finish(const Hot& hot, bool finished) {
        TurtleCounters& counters = result.counters;
        result.finished = finished;
        counters.steps = hot.steps;
        result.x = hot.x;
        result.y = hot.y;
        result.heading = hot.whole ? hot.whole_heading : hot.heading;
        result.pen_up = hot.pen_up;
        counters.fwd_distance = hot.fwd_distance;
        put_count(&counters.turns, hot.turns);
        put_count(&counters.right_turns, hot.right_turns);
        put_count(&counters.left_turns, hot.left_turns);
        put_count(&counters.loops, hot.loops);
        put_count(&counters.pos_loops, hot.pos_loops);
        put_count(&counters.neg_loops, hot.neg_loops);
        put_count(&counters.color_changes, hot.color_changes);
        if (measure) {
            result.bounds = hot.bounds;
        }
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
    void execute(std::vector<TurtleInstr>& code) {
        static const void* const handlers[] = {
            &&pen_up,       &&pen_down,   &&forward,      &&turn,         &&colour,
            &&step,         &&turn_turn,  &&turn_forward, &&forward_turn, &&forward_forward,
            &&repeat_count, &&loop_begin, &&loop_end,     &&if_pen_up,    &&if_pen_down,
            &&jump,         &&report,     &&report,       &&stop,         &&end,
        };
        static_assert(std::size(handlers) == TurtleInstr::End + 1);
        Hot hot = hot_start();
        const std::int64_t max_steps = start.max_steps;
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
        assert(instr->target > 0 && std::size_t(instr->target) < code.size());                     \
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
        add_count(&result.counters.repeat_blocks, 1);
        add_count(&result.counters.repetitions, instr->target);
        ENTER_LINE();
    loop_begin:
        assert(instr->target > 1 && "a loop of one pass is laid out without one");
        add_count(&result.counters.repeat_blocks, 1);
        add_count(&result.counters.repetitions, instr->target);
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
        // A negative limit stops at the first terminal, with no step taken.
        assert(hot.steps == std::max<std::int64_t>(max_steps, 0));
        ++hot.steps; // the step past the limit
        finish(hot, false);
        return;
    end:
        assert(loops.empty() && "every loop ends before the code does");
        assert(hot.steps <= std::max<std::int64_t>(max_steps, 0));
        finish(hot, true);
        return;
#undef CONTINUE_OR_JUMP
#undef ENTER_LINE
#undef NEXT_INSTR
    }
#pragma GCC diagnostic pop

    TurtleResult run(const Tree& root) {
        select_pen();
        walk(root);
        if (measure) {
            inset_rect(&result.bounds, -2, -2);
        }
        return result;
    }
};

} // namespace

TurtleResult unmoved_turtle(const TurtleStart& start) {
    TurtleResult result;
    result.x = start.origin_x;
    result.y = start.origin_y;
    result.heading = start.heading;
    result.pen_up = start.pen_up;
    result.red = start.red;
    result.green = start.green;
    result.blue = start.blue;
    return result;
}

TurtleResult run_turtle(Surface* surface, const TurtleStart& start, const Tree& root,
                        RunMode mode) {
    return Run{surface, start, mode == RunMode::Measure, nullptr}.run(root);
}

TurtleResult measure_and_log(const TurtleStart& start, const Tree& root, MoveLog* log) {
    log->moves.clear();
    return Run{nullptr, start, true, log}.run(root);
}
