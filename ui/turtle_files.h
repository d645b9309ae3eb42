#pragma once
// The turtle program and PostScript commands: each asks for a file with the
// file dialog, then hands the path to the file work of output/.

#include "interp/turtle.h"
#include "programs/expr_node.h"

class QWidget;

namespace zorvane {

// The program in the chosen turtle file, owned by the caller; null when the
// dialog was cancelled, the file could not be read (alerted over owner) or
// it holds no program (only logged).
ExprNode* load_turtle_file(QWidget* owner);

// Saves program as a turtle file; the status line says when it worked.
void save_turtle_expr(QWidget* owner, const ExprNode* program);

// Saves program as EPS with state's step limit; the state is left as the
// measure run leaves it.
void save_turtle_eps(QWidget* owner, TurtleState* state, const ExprNode* program);

} // namespace zorvane
