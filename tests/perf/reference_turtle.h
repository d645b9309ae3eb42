#pragma once
// The straightforward picture making that the fast paths must match: a tree
// walk that calls cos and sin for every move, a measure run and a separate
// draw run, and lines drawn between the rounded points.

#include "interp/rect.h"
#include "interp/surface.h"
#include "interp/turtle.h"
#include "programs/tree.h"

// One run, measure mode when rect is given; the state as run_turtle takes it.
int reference_run(Surface* surface, TurtleState* state, const Tree& program, Rect* rect);

// Reset, measure, fit into width x height in single precision, reset, draw.
// Both runs get the surface: the measure run selects pens but draws nothing.
void reference_draw_fitted(Surface* surface, TurtleState* state, const Tree& program, float width,
                           float height);
