#pragma once
// Every picture of a program is made the same way: a measure run gives the
// path's bounds, they decide where the draw run starts and how it scales
// (fit.h), and the draw run draws. Only the fast cell pictures
// (cell_picture.h) draw otherwise, by replaying the measure run's moves.

#include "interp/rect.h"
#include "interp/surface.h"
#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <functional>

// Where a measured picture is drawn: the draw run's start and its surface.
struct PicturePlace {
    TurtleStart start;
    Surface* surface;
};
using PlacePicture = std::function<PicturePlace(const Rect& bounds)>;

// A measure run from start, the place its bounds give, and the draw run
// there. The measure run selects its pens on measure_pens when given and
// draws nothing. Returns the draw run's result.
TurtleResult draw_placed(const TurtleStart& start, const ExprNode* program,
                         const PlacePicture& place, Surface* measure_pens = nullptr);

// The grid's and the editors' picture: stretched over width x height
// (shifted by dx, dy) with y up, both runs on surface, as the windows have
// always drawn it.
TurtleResult draw_fitted(Surface* surface, const TurtleStart& start, const ExprNode* program,
                         float width, float height, float dx = 0, float dy = 0);
