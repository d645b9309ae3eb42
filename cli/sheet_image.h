#pragma once
// The population window's grid as one PNG file.

#include "evolve/population.h"

#include <vector>

// The first `count` lifers in rows of `columns`, each cell framed as live, on
// white; the image is 100 x columns by 100 x rows. The cells are made as the
// window makes them (the windows' initial turtle, the path stretched over the
// 88 x 88 cell, in the program's colours). Each row of cells is drawn,
// painted and encoded by one worker, the rows on every core, so that neither
// the grid nor all the cells are ever in memory at once. Empty when memory
// runs out.
std::vector<unsigned char> population_sheet_png(const Population& pop, int count, int columns);
