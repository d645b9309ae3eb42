#pragma once
// One program's picture, painted with QtGui and QtSvg alone (no display
// needed): the path stretched over the whole picture with the turtle's +y
// up, in the program's colours, on white, as the grid and the editors show
// it. The state gives the step limit and the pen; it is left as the draw run
// leaves it.

#include "interp/turtle.h"
#include "programs/tree.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

class QPainter;

namespace zorvane {

void paint_fitted(QPainter& painter, TurtleState* state, const Tree& program, QSize size);

// A null image when one of that size cannot be made.
QImage fitted_image(TurtleState* state, const Tree& program, QSize size);

// An SVG document of size pixels at 96 dpi; empty when it could not be made.
QByteArray fitted_svg(TurtleState* state, const Tree& program, QSize size);

// The image as PNG file bytes; empty when encoding failed.
QByteArray png_bytes(const QImage& image);

} // namespace zorvane
