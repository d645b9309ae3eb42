#pragma once
// The star a kept lifer's cell carries: on the top right corner of its
// frames, reaching out to the edge of the cell's share of the grid, and
// never over the picture inside the frames.

#include <QColor>
#include <QRect>

class QPainter;

namespace zorvane {

inline const QColor kFavouriteStar{230, 170, 0};

// The box the star of cell fills, in the cell's coordinates: it reaches
// into the cell's corner but paints only outside the picture.
QRect favourite_star_rect(const QRect& cell);
// Painted over the frames and the selection ring, so that it shows whole.
void paint_favourite_star(QPainter& painter, const QRect& cell);

} // namespace zorvane
