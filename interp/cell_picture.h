#pragma once
// A lifer's cell picture and the result of its run, made the fast way
// (draw_placed with a log): one walk of the tree in measure mode that records
// the moves, the fit into the cell, and a replay of the moves straight into
// the cell's pixels. Pixels and result come out as the straightforward way
// (measure, fit, draw on a QPainter surface) leaves them.

#include "interp/cell_raster.h"
#include "interp/move_log.h"
#include "interp/turtle.h"
#include "programs/expr_node.h"

// log is scratch space, kept by the caller so that its memory is reused. The
// result is the measure run's, bounds included, ending where the draw ends.
TurtleResult make_cell_picture(const TurtleStart& start, const ExprNode* program, MoveLog* log,
                               CellImage* cell);

// What a lifer's cell shows: its picture into *cell, or with no cell one
// measure run (the result is the same). Without a program, a white cell and a
// turtle that did nothing.
TurtleResult make_program_picture(const TurtleStart& start, const ExprNode* program, MoveLog* log,
                                  CellImage* cell);
