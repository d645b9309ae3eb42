// The population window's commands on the whole population: breeding,
// going back a generation, the marks of every lifer, and the population
// files.

#include "platform/alert.h"
#include "platform/cursor.h"
#include "platform/status_line.h"
#include "ui/file_commands.h"
#include "ui/population_status_bar.h"
#include "ui/population_window.h"

namespace zorvane {

bool PopulationWindow::can_revert() const {
    return session_ && session_->can_revert();
}

void PopulationWindow::evolve_pop() {
    evolve_gens(1);
}

void PopulationWindow::evolve_gens(int n) {
    if (n < 1) {
        return;
    }
    Busy busy(*this);
    WaitCursor wait;
    session_->evolve(n);
}

void PopulationWindow::evolve_five() {
    evolve_gens(5);
}

void PopulationWindow::revert_pop() {
    if (!can_revert()) {
        SetStatusText(this, "Nothing to revert yet.");
        return;
    }
    Busy busy(*this);
    WaitCursor wait;
    try {
        session_->revert();
    } catch (const SessionError& error) {
        // A reopened session reads the generation it goes back to only now.
        MessageAlert(
            this,
            ("Could not read the session '" + session_path() + "': " + error.what() + ".").c_str());
    }
}

void PopulationWindow::mark_all(bool live) {
    session_->mark_all(live);
}

void PopulationWindow::all_retire() {
    mark_all(false);
}

void PopulationWindow::all_live() {
    mark_all(true);
}

void PopulationWindow::save_pop() {
    zorvane::save_pop(this, *cur_pop());
}

// Also after a cancelled dialog the pictures and statistics are made anew;
// marks and selection stay. A file that was read starts a new session, whose
// first generation is the population as loaded.
void PopulationWindow::load_pop() {
    Busy busy(*this);
    const bool loaded = zorvane::load_pop(this, cur_pop()) >= 0;
    WaitCursor wait;
    if (loaded) {
        start_new_session();
    } else {
        make_pop_picts();
    }
}

} // namespace zorvane
