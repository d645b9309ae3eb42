#pragma once
// One program's picture, painted with QtGui and QtSvg alone (no display
// needed): the path stretched over the whole picture with the turtle's +y
// up, in the program's colours, on white, as the grid and the editors show
// it. start gives the step limit and the pen.

#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class QPainter;

namespace zorvane {

void paint_fitted(QPainter& painter, const TurtleStart& start, const ExprNode* program, QSize size);

// A null image when one of that size cannot be made.
QImage fitted_image(const TurtleStart& start, const ExprNode* program, QSize size);

// An SVG document of size pixels at 96 dpi; empty when it could not be made.
QByteArray fitted_svg(const TurtleStart& start, const ExprNode* program, QSize size);

// The image as PNG file bytes; empty when encoding failed.
QByteArray png_bytes(const QImage& image);

} // namespace zorvane
