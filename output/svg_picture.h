#pragma once
// A program's fitted picture as a small SVG document written as text: the
// lines of each pen as one path, on white, stretched over the picture as the
// grid and the editors show it (interp/fit.h). A fraction of the size of
// what Qt's SVG generator writes, and needs no Qt.

#include "interp/turtle.h"
#include "programs/tree.h"

#include <string>

// The state gives the step limit and the pen; it is left as the draw run
// leaves it.
std::string program_svg(TurtleState* state, const Tree& program, int width, int height);
