#pragma once
// Save Turtle Metafile: the file dialog, the "Enhanced Metafile Mapping"
// dialog, then the metafile work of output/. The dialog's pen width and
// mapping mode are remembered for the rest of the run.

#include "interp/turtle.h"
#include "programs/tree.h"

class QWidget;

namespace zorvane {

// Runs the mapping dialog over owner; true when it ended with OK, after which
// remembered_choices().metafile holds what it showed.
bool run_metafile_dialog(QWidget* owner);

void save_turtle_metafile(QWidget* owner, const TurtleStart& start, const Tree& program);

} // namespace zorvane
