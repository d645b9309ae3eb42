#pragma once
// A turtle's picture as a raster image or as SVG: the program stretched over
// the whole picture, as the grid and the editor show it, in its own colours
// on white.

#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

QImage turtle_image(TurtleState* state, const ExprNode* program, QSize size);

// An SVG document of size pixels; empty when it could not be made.
QByteArray turtle_svg(TurtleState* state, const ExprNode* program, QSize size);

// PNG bytes of an image; empty when it could not be encoded.
QByteArray png_bytes(const QImage& image);
