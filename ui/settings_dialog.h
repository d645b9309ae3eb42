#pragma once
// The population settings dialog (134), which offers and remembers
// remembered_choices().population: the texts change when OK is pressed, the
// slider values as soon as a slider move is finished, OK or not.

class QWidget;

namespace zorvane {

// Runs the dialog over owner; true when it ended with OK.
bool run_population_dialog(QWidget* owner);

} // namespace zorvane
