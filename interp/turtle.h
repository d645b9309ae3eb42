#pragma once
// The turtle interpreter: runs a program from a start within its step limit,
// either measuring the path's bounds or drawing it on a surface, and reports
// what the turtle did. A run changes nothing but the surface it draws on.

#include "interp/rect.h"
#include "interp/surface.h"
#include "programs/expr_node.h"

#include <cstdint>

struct MoveLog;

// The windows' step limit.
inline constexpr std::int64_t kDefaultMaxSteps = 10240;

// What a run starts from; the defaults are the windows' turtle: at the
// origin, unscaled, heading 0, pen down, width 0, black, 10240 steps.
struct TurtleStart {
    double origin_x = 0;
    double origin_y = 0;
    double x_scale = 1; // surface units per turtle unit
    double y_scale = 1;
    double heading = 0; // degrees, 0 along +x, 90 along +y, within -360..360
    std::int32_t pen_up = 0;
    std::int32_t pen_width = 0;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int64_t max_steps = kDefaultMaxSteps;
};

// What a run counted, which fitness is made of. Each 32-bit counter stops at
// its limit.
struct TurtleCounters {
    // 64 bits so that no step limit a user can type makes the counter wrap;
    // a run stopped by its limit counts the step past it.
    std::int64_t steps = 0;
    std::int32_t turns = 0;
    std::int32_t right_turns = 0;
    std::int32_t left_turns = 0;
    std::int32_t loops = 0; // the heading wrapped past +-360
    std::int32_t pos_loops = 0;
    std::int32_t neg_loops = 0;
    std::int32_t color_changes = 0;
    std::int32_t repeat_blocks = 0;
    std::int32_t repetitions = 0;
    double fwd_distance = 0;
};

// What a run reports: whether it ran to its end, the bounds of its path
// (measure runs; zero for a draw run), where the turtle ended, its pen and
// colour, and its counters.
struct TurtleResult {
    bool finished = true; // false when the step limit stopped it
    Rect bounds{};
    double x = 0;
    double y = 0;
    double heading = 0;
    std::int32_t pen_up = 0;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    TurtleCounters counters;
};

// A turtle that did nothing: at its start, having counted nothing.
TurtleResult unmoved_turtle(const TurtleStart& start);

enum class RunMode {
    Measure, // the path's bounds, inset by -2; the pens go to the surface, nothing is drawn
    Draw,
};

// surface may be null.
TurtleResult run_turtle(Surface* surface, const TurtleStart& start, const ExprNode* root,
                        RunMode mode);

// A measure run that records every move into log for a replay (move_log.h)
// that draws without walking the tree again.
TurtleResult measure_and_log(const TurtleStart& start, const ExprNode* root, MoveLog* log);
