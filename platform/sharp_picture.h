#pragma once
// Pictures at the screen's device pixel ratio. On a screen of ratio 2 a
// logical pixel is two device pixels across; a picture fitted in logical
// pixels and blown up shows its steps twice as coarse. These fit the program
// in device pixels instead, so that its lines fall on device pixels. They
// draw only: fitness always comes from the 88 x 88 cell raster.

#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace zorvane {

// draw_fitted into the logical area of painter (whose device has that
// ratio), fitted in device pixels.
TurtleResult draw_fitted_sharp(QPainter& painter, qreal ratio, const TurtleStart& start,
                               const ExprNode* program, const QRectF& area);

// A cell picture of program (88 x 88 logical pixels) at that ratio, drawn
// from a turtle of its own at the grid's step limit; a white cell without a
// program.
QImage sharp_cell_picture(const ExprNode* program, qreal ratio);
// The same, logical_side pixels square.
QImage sharp_picture(const ExprNode* program, int logical_side, qreal ratio);

} // namespace zorvane
