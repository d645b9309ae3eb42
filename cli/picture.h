#pragma once
// Pictures of one program, painted with QtGui alone (no display needed).

#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <QByteArray>
#include <QImage>

// The editor's picture: the path stretched over width x height with the
// turtle's +y up, in the program's colours, on white. The state gives the
// step limit and the pen; it is left as the draw run leaves it.
QImage fitted_image(TurtleState* state, const ExprNode* program, int width, int height);
QByteArray fitted_svg(TurtleState* state, const ExprNode* program, int width, int height);

// The image as PNG file bytes; empty when encoding failed.
QByteArray png_bytes(const QImage& image);
