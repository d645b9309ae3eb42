#pragma once
// The main window: a small strip with menu 109 and the status line. Its
// commands are New Population, Open Session, About and Exit. Closing it ends the program,
// whatever other windows are open.

#include "ui/command_table.h"

namespace zorvane {

class MainWindow : public CommandTableWindow<MainWindow> {
    Q_OBJECT
public:
    MainWindow();

    // Every command the window takes, by id.
    static std::span<const CommandBinding<MainWindow>> commands();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Its commands: New Population, Open Session and the About box.
    void new_population();
    void open_session();
    void show_about();

    // False when one of them would rather stay open.
    static bool close_population_windows();
};

// New Population: the settings dialog, a new seed, the settings logged, and
// a population window made from them.
void new_population_command();

} // namespace zorvane
