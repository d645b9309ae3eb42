#pragma once
// The population window's grid as one image.

#include "evolve/population.h"
#include "programs/expr_node.h"

#include <QImage>

inline constexpr int kCellSize = 88;
inline constexpr int kCellPitch = 100;
inline constexpr int kFirstCellOffset = 6;

// A cell's picture as the window makes it: the windows' initial turtle, the
// path stretched over the 88 x 88 cell, in the program's colours.
QImage cell_picture(const ExprNode* program);

// The first `count` lifers in rows of `columns`, each cell framed as live, on
// white; the image is 100 x columns by 100 x rows.
QImage population_sheet(const Population& pop, int count, int columns);
