#pragma once
// What a measure run records so that the draw run need not walk the tree
// again: every forward move's unscaled step (cos x d, sin x d, the very
// products the walk computes) with the pen state, and every pen selection.
// Replaying the log with the draw run's origin and scales repeats the draw
// run's arithmetic operation for operation, so it gives the same points.

#include "interp/cell_raster.h"
#include "interp/rect.h"
#include "interp/surface.h"
#include "interp/turtle.h"
#include "programs/tree.h"

#include <cstdint>
#include <vector>

struct LoggedMove {
    enum Kind : std::int32_t { PenDownMove, PenUpMove, SelectPen } kind;
    std::uint32_t colour; // SelectPen: cell_colour of the new pen
    double dx;            // moves: cos(a) x d
    double dy;            // moves: sin(a) x d
};

// A cache line of its own: each worker keeps one and writes it at every move,
// and logs side by side in one line made every worker wait for the others'
// writes (an Evolve on 15 threads took three times the work's processor time).
struct alignas(64) MoveLog {
    std::vector<LoggedMove> moves;
};

// The log is made by measure_and_log (turtle.h), the interpreter's own
// measure run.

// Where a replay leaves the turtle: where the draw run would.
struct ReplayEnd {
    double x;
    double y;
};

// The draw run from start's origin with its scales and pen width (no
// operation changes the width during a run), on any surface: the same calls
// in the same order as run_turtle in draw mode would make.
ReplayEnd replay_moves(const MoveLog& log, const TurtleStart& start, Surface* surface);

// The same, drawn straight into a cell with its own line loop.
ReplayEnd replay_moves_into_cell(const MoveLog& log, const TurtleStart& start, CellImage* cell);
