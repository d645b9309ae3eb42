#pragma once
// A program's fitted picture as a small SVG document written as text: the
// lines of each pen as one path, on white, stretched over the picture as the
// grid and the editors show it (interp/fit.h). A fraction of the size of
// what Qt's SVG generator writes, and needs no Qt.

#include "interp/turtle.h"
#include "programs/expr_node.h"

#include <string>

// start gives the step limit and the pen.
std::string program_svg(const TurtleStart& start, const ExprNode* program, int width, int height);
