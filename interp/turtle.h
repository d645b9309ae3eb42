#pragma once
// The turtle interpreter: runs a program within a step limit, either measuring
// the path's bounds or drawing it on a surface, and counts what the turtle did.

#include "interp/rect.h"
#include "interp/surface.h"
#include "programs/tree.h"

#include <cstdint>

struct MoveLog;

// The windows' step limit.
inline constexpr std::int64_t kDefaultMaxSteps = 10240;

struct TurtleState {
    double x;
    double y;
    double heading; // degrees, 0 along +x, 90 along +y, kept within -360..360
    double origin_x;
    double origin_y;
    double x_scale;
    double y_scale;
    // 64 bits so that no step limit a user can type makes the counter wrap.
    std::int64_t steps;
    std::int32_t pen_up;
    std::int32_t pen_width;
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
    double init_heading;
    std::int32_t init_pen_up;
    std::int32_t init_pen_width;
    std::int32_t init_red;
    std::int32_t init_green;
    std::int32_t init_blue;
    std::int64_t max_steps;
};

// A state with the windows' initial values: heading 0, pen down, width 0,
// black, 10240 steps; reset and ready for a run.
TurtleState initial_turtle_state();

void reset_turtle(TurtleState* state);

// Measure mode when rect is given (nothing is drawn), draw mode otherwise.
// 1 when the program ran to its end, 0 when it stopped at the step limit.
int run_turtle(Surface* surface, TurtleState* state, const Tree& program, Rect* rect);

// run_turtle in measure mode, recording every move into log for a replay
// (move_log.h) that draws without walking the tree again.
int measure_and_log(TurtleState* state, const Tree& program, Rect* rect, MoveLog* log);
