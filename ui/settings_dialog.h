#pragma once
// The population settings dialog (134) and the settings it remembers for the
// rest of the run: the texts change when OK is pressed, the slider values as
// soon as a slider move is finished, OK or not.

#include "evolve/settings.h"

class QWidget;

namespace zorvane {

PopSettings& remembered_settings();

// Runs the dialog over owner; true when it ended with OK.
bool run_population_dialog(QWidget* owner);

} // namespace zorvane
