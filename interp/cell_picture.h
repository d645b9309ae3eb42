#pragma once
// A lifer's cell picture and the counters of its run, made the fast way: one
// walk of the tree in measure mode that records the moves, the fit into the
// cell, and a replay of the moves straight into the cell's pixels. Pixels and
// state come out as the straightforward way (reset, measure, fit, reset, draw
// on a QPainter surface) leaves them.

#include "interp/cell_raster.h"
#include "interp/move_log.h"
#include "interp/turtle.h"
#include "programs/tree.h"

// log is scratch space, kept by the caller so that its memory is reused.
void make_cell_picture(TurtleState* state, const Tree& program, MoveLog* log, CellImage* cell);

// What a lifer's cell shows: its picture into *cell, or with no cell one
// measure run (the counters are the same); the state then holds the run's
// counters. Without a program, a white cell and a turtle that did nothing,
// at its origin.
void make_program_picture(TurtleState* state, const Tree& program, MoveLog* log, CellImage* cell);
