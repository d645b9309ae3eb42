#pragma once
// Print Turtle: the "Print Pensize" dialog (its last text remembered for the
// run), the print dialog, then one page with the picture fitted to the
// printable area by its tighter direction, its top-left corner on the
// area's top-left corner, lines as wide as the pen width in printer pixels.

#include "interp/turtle.h"
#include "programs/tree.h"

class QWidget;

namespace zorvane {

inline constexpr const char* kPrintDocumentName = "Zorvane Print";

// Runs the pen width dialog over owner; true when it ended with OK, after
// which remembered_choices().print_pen_size holds what it showed.
bool run_print_pen_dialog(QWidget* owner);

// 0 when the pen dialog was dismissed, else 1 (printed or not), within
// start's step limit.
int print_turtle(QWidget* owner, const TurtleStart& start, const Tree& program);

} // namespace zorvane
