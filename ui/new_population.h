#pragma once

// The main window's New Population command: the settings dialog, a new seed,
// the settings logged, and a population window made from them.
void new_population_command();
