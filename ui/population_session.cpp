// The population window's session: starting one, reopening one at the state
// it was last written in, going on from an earlier generation, and the
// writes at each command's end.

#include "journal/session_file.h"
#include "platform/alert.h"
#include "platform/cursor.h"
#include "ui/history_window.h"
#include "ui/lineage_window.h"
#include "ui/population_view.h"
#include "ui/population_window.h"

#include <QApplication>

namespace zorvane {

namespace {

void alert_unopened(QWidget* owner, const std::string& path, const std::string& reason) {
    MessageAlert(owner, ("Could not open the session '" + path + "': " + reason + ".").c_str());
}

// A new buffer holding the state's programs, or null after alerting why not.
PopulationPtr read_generation(QWidget* owner, const std::string& path, const PopParams& params,
                              const StateRecord& state) {
    PopulationPtr pop = new_population(params);
    if (!pop) {
        MessageAlert(owner, "Not enough memory to allocate populations.");
        return nullptr;
    }
    try {
        fill_population(state, pop.get());
    } catch (const SessionError& error) {
        alert_unopened(owner, path, error.what());
        return nullptr;
    }
    return pop;
}

} // namespace

const std::string& PopulationWindow::session_path() const {
    return session_->path();
}

int PopulationWindow::generation() const {
    return session_->journal().current_generation();
}

JournalView PopulationWindow::journal_view(const Population& generation) const {
    std::vector<bool> live(static_cast<std::size_t>(num_turtles_));
    for (std::size_t i = 0; i < live.size(); ++i) {
        live[i] = (marks_[i] & kLiveMark) != 0;
    }
    return {generation, std::move(live), selected_};
}

void PopulationWindow::show_state_marks(const StateRecord& state) {
    for (int i = 0; i < num_turtles_; ++i) {
        const auto lifer = static_cast<std::size_t>(i);
        const bool live = lifer >= state.lifers.size() || state.lifers[lifer].live;
        marks_[lifer] = live ? (marks_[lifer] | kLiveMark) : (marks_[lifer] & ~kLiveMark);
    }
    selected_ = static_cast<std::int16_t>(
        state.selection >= 0 && state.selection < num_turtles_ ? state.selection : -1);
}

void PopulationWindow::start_session() {
    // The session before, if any, is closed cleanly as it goes.
    session_ = std::make_unique<WindowSession>(cur_pop_->params);
    session_->journal().record_created(journal_view(*cur_pop_));
    prev_generation_ = -1;
    write_session();
}

void PopulationWindow::write_session() {
    session_->write(this);
    emit session_written();
}

PopulationWindow* PopulationWindow::showing_session(const std::string& path) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<PopulationWindow*>(widget);
            window && window->session_ && window->session_path() == path) {
            return window;
        }
    }
    return nullptr;
}

PopulationWindow* PopulationWindow::open_session(const std::string& path, QWidget* owner) {
    WaitCursor wait;
    std::unique_ptr<WindowSession> session;
    StateRecord latest;
    std::optional<StateRecord> parent;
    try {
        session = WindowSession::resume(path);
        SessionFile file(path);
        latest = file.reader().latest_state();
        parent = file.reader().parent_state(latest.generation);
    } catch (const SessionError& error) {
        alert_unopened(owner, path, error.what());
        return nullptr;
    }
    const PopParams& params = session->journal().settings().params;
    PopulationWindow* window = new_window(params, owner);
    if (!window) {
        return nullptr;
    }
    PopulationPtr shown = read_generation(owner, path, params, latest);
    // The generation it was bred from is what Revert goes back to.
    PopulationPtr before = parent ? read_generation(owner, path, params, *parent) : nullptr;
    if (!shown || (parent && !before)) {
        delete window;
        return nullptr;
    }
    window->cur_pop_ = std::move(shown);
    if (before) {
        window->prev_pop_ = std::move(before);
        window->prev_generation_ = parent->generation;
    }
    window->show_state_marks(latest);
    window->busy_ = true;
    window->make_pop_picts();
    window->busy_ = false;
    window->session_ = std::move(session);
    window->write_session(); // the session is open again
    window->view_->relayout();
    return window;
}

bool PopulationWindow::continue_from(int generation) {
    StateRecord state;
    try {
        SessionFile file(session_path());
        state = file.reader().newest_state(generation);
    } catch (const SessionError& error) {
        alert_unopened(this, session_path(), error.what());
        return false;
    }
    PopulationPtr chosen = read_generation(this, session_path(), cur_pop_->params, state);
    if (!chosen) {
        return false;
    }
    Busy busy(*this);
    WaitCursor wait;
    prev_pop_ = std::move(cur_pop_);
    cur_pop_ = std::move(chosen);
    SessionJournal& journal = session_->journal();
    prev_generation_ = journal.current_generation();
    show_state_marks(state);
    make_pop_picts();
    journal.record_current(generation, JournalEvent::Continue, journal_view(*cur_pop_));
    write_session();
    return true;
}

void PopulationWindow::show_history() {
    if (!history_) {
        history_ = new HistoryWindow(*this);
    }
    history_->show();
    history_->raise();
    history_->activateWindow();
}

void PopulationWindow::show_lineage() {
    if (!check_selection("You must select a turtle to trace.")) {
        return;
    }
    LineageWindow* lineage;
    try {
        WaitCursor wait;
        lineage = new LineageWindow(this, session_path(), generation(), selected_);
    } catch (const SessionError& error) {
        alert_unopened(this, session_path(), error.what());
        return;
    }
    lineage->show();
}

} // namespace zorvane
