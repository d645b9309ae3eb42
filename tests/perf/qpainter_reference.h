#pragma once
// What a cell shows when drawn the straightforward way: the two runs onto a
// white 88 x 88 RGB32 image through the QPainter surface, as the population
// window drew its cells before they had their own line loop.

#include "interp/cell_raster.h"
#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <QImage>

// drawn: the draw run's result, from the windows' turtle.
QImage reference_cell(const ExprNode* program, TurtleResult* drawn);

// The cell's pixels as an image of the same format, for comparing.
QImage cell_as_image(const CellImage& cell);
