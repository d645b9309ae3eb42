#pragma once
// The straightforward picture making that the fast paths must match: a tree
// walk that calls cos and sin for every move, a measure run and a separate
// draw run, and lines drawn between the rounded points.

#include "interp/surface.h"
#include "interp/turtle.h"
#include "programs/expr_node.h"

// One run from start, as run_turtle makes it.
TurtleResult reference_run(Surface* surface, const TurtleStart& start, const ExprNode* root,
                           RunMode mode);

// The start of the draw run that fits bounds into width x height in single
// precision.
TurtleStart reference_fitted_start(const TurtleStart& start, const Rect& bounds, float width,
                                   float height);

// Measure, fit into width x height, draw. Both runs get the surface: the
// measure run selects pens but draws nothing. The draw run's result.
TurtleResult reference_draw_fitted(Surface* surface, const TurtleStart& start,
                                   const ExprNode* program, float width, float height);
