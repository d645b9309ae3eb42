/*
 * Runs the main window, whose command table binds each command id to a member function. New
 * Population leads from the settings dialog through a new seed and the log to a shown population
 * window. Closing asks the open population windows one after another whether they may close, and
 * the first refusal cancels the exit.
 */
#include "ui/main_window.h"

#include "evolve/random.h"
#include "platform/app_windows.h"
#include "platform/cursor.h"
#include "platform/modal_dialog.h"
#include "platform/outer_geometry.h"
#include "platform/status_line.h"
#include "platform/tick.h"
#include "programs/error_log.h"
#include "resources/ids.h"
#include "resources/strings.h"
#include "ui/population_window.h"
#include "ui/remembered_choices.h"
#include "ui/session_commands.h"
#include "ui/settings_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>

namespace zorvane {

namespace {

// Ends the dialog with the id that was pressed; other ids leave it open.
class AboutHandler : public DialogHandler {
public:
    void command(ModalDialog& dialog, int id) override {
        if (id == res::kCmdOk || id == res::kCmdCancel) {
            dialog.end(id);
        }
    }
};

} // namespace

MainWindow::MainWindow() : CommandTableWindow(res::kMainMenu, load_string(res::kStrMainClass)) {
    setWindowTitle(QString::fromUtf8(load_string(res::kStrMainTitle)));
    setCentralWidget(new StatusLine(this));
    set_outer_geometry(this, QRect(10, 10, 480, 75));
}

bool MainWindow::close_population_windows() {
    // Other kinds of window fail the cast and are skipped. After the first refusal the remaining
    // windows are not asked.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<PopulationWindow*>(widget);
            window && !window->may_close()) {
            return false;
        }
    }
    return true;
}

void MainWindow::new_population() {
    new_population_command();
}

void MainWindow::open_session() {
    open_session_command(this);
}

// The About box (dialog 103); Dismiss, Enter and Escape close it.
void MainWindow::show_about() {
    AboutHandler handler;
    run_dialog(this, res::kAboutDialog, handler);
}

std::span<const CommandBinding<MainWindow>> MainWindow::commands() {
    using W = MainWindow;
    // The array must be static, because the returned span only refers to it and would otherwise
    // dangle.
    static constexpr CommandBinding<W> kCommands[] = {
        {res::kCmdNewPopulation, &W::new_population},
        {res::kCmdOpenSession, &W::open_session},
        {res::kCmdAbout, &W::show_about},
        {res::kCmdExit, &W::close_window},
    };
    return kCommands;
}

// Each population window writes what is waiting first, and one whose
// session could not be written asks before its commands are left
// unwritten; No keeps the program running.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!close_population_windows()) {
        event->ignore();
        return;
    }
    event->accept();
    // Accepting the event closes this window alone; the explicit exit ends the event loop even
    // while other windows are open.
    QCoreApplication::exit(0);
}

void new_population_command() {
    // The dialog only reports whether it was accepted; the settings themselves are read from
    // remembered_choices below.
    if (!run_population_dialog(main_window())) {
        SetStatusText("User canceled.");
        return;
    }
    // The seed is set before the window is created, so draws from process_random during creation
    // start from it.
    process_random().seed_random(tick_seed());
    const PopSettings& settings = remembered_choices().population;
    const PopParams params = pop_params_from(settings);
    write_pop_params_log(error_log(), params);
    // The flush moves the settings out of the stream's buffer before creation starts, so they are
    // not lost with it if creation ends the program.
    std::fflush(error_log());
    const std::string note = adjusted_settings_note(settings);
    if (!note.empty()) {
        SetStatusText(note.c_str());
    }
    // Declared outside the inner block, whose end restores the cursor before the window is shown.
    PopulationWindow* window;
    {
        WaitCursor wait;
        window = PopulationWindow::create(params);
    }
    // When creation gave null there is nothing to show, and the command simply ends.
    if (window) {
        window->show();
        // The new window covers the main window's status line.
        if (!note.empty()) {
            SetStatusText(window, note.c_str());
        }
    }
}

} // namespace zorvane
