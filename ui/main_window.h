#pragma once
// The main window: a small strip with menu 109 and the status line. Its
// commands are New Population, Open Session, About and Exit. Closing it ends the program,
// whatever other windows are open.

#include "platform/command_window.h"

namespace zorvane {

class MainWindow : public CommandWindow {
    Q_OBJECT
public:
    MainWindow();

protected:
    bool on_command(int id) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // False when one of them would rather stay open.
    static bool close_population_windows();
};

// New Population: the settings dialog, a new seed, the settings logged, and
// a population window made from them.
void new_population_command();

} // namespace zorvane
