#pragma once
// The population file commands: the file dialog, then the file work of
// output/ under the wait cursor.

#include "evolve/population.h"

class QWidget;

namespace zorvane {

// Loads the chosen file's programs into population and alerts what it did.
// Always 1, also when the dialog was cancelled or the file was unreadable.
int load_pop(QWidget* owner, Population* population);

// 1 when the file was written (the status line says so), 0 when the dialog
// was cancelled or the file could not be written (alerted).
int save_pop(QWidget* owner, const Population& population);

} // namespace zorvane
