#pragma once
// Every picture of a program is made here: a measure run gives the path's
// bounds, they decide where the draw run starts, how it scales and what it
// draws on (fit.h has the windows' fit), and the draw run draws.

#include "interp/cell_raster.h"
#include "interp/rect.h"
#include "interp/surface.h"
#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <functional>

struct MoveLog;

// Where a measured picture is drawn: the draw run's start and its surface, or
// for a replay (below) a cell.
struct PicturePlace {
    TurtleStart start;
    Surface* surface;
    CellImage* cell = nullptr;
};
using PlacePicture = std::function<PicturePlace(const Rect& bounds)>;

// A measure run from start, the place its bounds give, and the draw run
// there; returns the draw run's result. The measure run selects its pens on
// measure_pens when given and draws nothing.
//
// With a log, the measure run records its moves and the draw replays them
// (move_log.h) instead of walking the tree again, into the place's cell with
// the cells' own line loop when it names one. The result is then the measure
// run's (nothing of it but the end point depends on the scale), ending where
// the draw ends.
TurtleResult draw_placed(const TurtleStart& start, const ExprNode* program,
                         const PlacePicture& place, Surface* measure_pens = nullptr,
                         MoveLog* log = nullptr);

// The grid's and the editors' picture: stretched over width x height
// (shifted by dx, dy) with y up, both runs on surface, as the windows have
// always drawn it.
TurtleResult draw_fitted(Surface* surface, const TurtleStart& start, const ExprNode* program,
                         float width, float height, float dx = 0, float dy = 0);
