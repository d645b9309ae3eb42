#pragma once
// The population window's grid as one image.

#include "evolve/population.h"

#include <QImage>

// The first `count` lifers in rows of `columns`, each cell framed as live, on
// white; the image is 100 x columns by 100 x rows. The cells are made as the
// window makes them (the windows' initial turtle, the path stretched over the
// 88 x 88 cell, in the program's colours), on every core; scoring them sets
// the population's fitness on the way.
QImage population_sheet(Population* pop, int count, int columns);
