// The population window's session: starting one, reopening one at the state
// it was last written in, going on from an earlier generation, Undo and
// Redo, and the writes at each command's end.

#include "journal/journal_text.h"
#include "journal/session_file.h"
#include "platform/alert.h"
#include "platform/cursor.h"
#include "platform/question.h"
#include "platform/status_line.h"
#include "ui/history_window.h"
#include "ui/lineage_window.h"
#include "ui/population_status_bar.h"
#include "ui/population_view.h"
#include "ui/population_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <ctime>

namespace zorvane {

namespace {

// The reason is set in the middle of a sentence, so it must come without its own full stop.
void alert_unopened(QWidget* owner, const std::string& path, const std::string& reason) {
    MessageAlert(owner, ("Could not open the session '" + path + "': " + reason + ".").c_str());
}

} // namespace

const std::string& PopulationWindow::session_path() const {
    return session_->path();
}

int PopulationWindow::generation() const {
    return session_->generation();
}

// A lifer index of 0 or more limits the redraw to that cell; a negative one stands for a change to
// the population as a whole.
void PopulationWindow::session_changed(const SessionChange& change) {
    // stepping_ is set only while step() runs. A change reported during an undo or redo must not
    // clear this list, or the sessions that Redo can still cross to would be lost.
    if (!stepping_) {
        sessions_after_.clear(); // a command starts a new line
    }
    if (change.lifer >= 0) {
        invalidate_cell(change.lifer);
    } else {
        invalidate();
    }
    write_session();
}

// Shows how the last write went; it does no writing itself. alerted_ limits a run of failures to
// one alert: fail, fail, success, fail alerts twice, while the status bar is brought up to date
// each time.
void PopulationWindow::write_session() {
    const std::string& failure = session_->write_failure();
    if (failure.empty()) {
        alerted_ = false;
        status_bar_->show_saved();
    } else {
        status_bar_->show_unsaved(session_->unwritten_commands(), QString::fromStdString(failure));
        if (!alerted_) {
            alerted_ = true;
            MessageAlert(this, journal_failure_text(session_path(), failure).c_str());
        }
    }
    // Emitted after a failure too, so a listener can't take it as proof that the file was written.
    emit session_written();
}

void PopulationWindow::start_new_session() {
    std::unique_ptr<BreedingSession> next;
    try {
        // The new session is built completely before the current one is touched, so running out of
        // memory leaves the window on the session it had, with only its pictures made anew.
        next = std::make_unique<BreedingSession>(
            SessionSettings{session_->params(), std::nullopt}, process_random(),
            BreedingSession::NewFile{new_session_path(sessions_folder(), std::time(nullptr)),
                                     true});
    } catch (const std::bad_alloc&) {
        MessageAlert(this, "Not enough memory to allocate populations.");
        make_pop_picts();
        return;
    }
    // These two lines read the current session and must come before attach(), which replaces it.
    // The path put on the list is what lets Undo cross back to that session later.
    next->take_shown(*session_);
    sessions_before_.push_back(session_path());
    // The session before is closed cleanly as it goes.
    attach(std::move(next));
    session_->start_as_is();
    // The population file it was loaded from, which the bar already names.
    session_->set_file_used(status_bar_->file_tool_tip().toStdString());
}

PopulationWindow* PopulationWindow::showing_session(const std::string& path) {
    // Paths are compared as plain text, so another spelling of the same file does not match. The
    // test of session_ comes first because session_path() dereferences it.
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
    std::unique_ptr<BreedingSession> session;
    try {
        session = BreedingSession::resume(path, process_random());
    } catch (const SessionError& error) {
        alert_unopened(owner, path, error.what());
        return nullptr;
    } catch (const std::bad_alloc&) {
        MessageAlert(owner, "Not enough memory to allocate populations.");
        return nullptr;
    }
    const PopParams params = session->params();
    // Counted before the new window exists, so with two population windows visible the cascade
    // gets 2. Hidden ones don't count.
    int shown = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        shown += qobject_cast<PopulationWindow*>(widget) && widget->isVisible() ? 1 : 0;
    }
    PopulationWindow* window =
        new_window(params, owner, std::move(session), cascade_placement(shown));
    if (!window) {
        return nullptr;
    }
    // Painting leaves out the selection ring while busy_ is set, so the flag covers just the
    // making of the pictures.
    window->busy_ = true;
    window->make_pop_picts();
    window->busy_ = false;
    window->session_->write(); // the session is open again
    // Brings the bar and any alert in line with the write just made.
    window->write_session();
    window->view_->relayout();
    return window;
}

// Returns false after an alert when the session can't be read or memory runs out; callers needn't
// report it again.
bool PopulationWindow::continue_from(int generation) {
    Busy busy(*this);
    WaitCursor wait;
    try {
        session_->continue_from(generation);
    } catch (const SessionError& error) {
        alert_unopened(this, session_path(), error.what());
        return false;
    } catch (const std::bad_alloc&) {
        MessageAlert(this, "Not enough memory to allocate populations.");
        return false;
    }
    return true;
}

// Load Population leaves one session for another: Undo and Redo cross
// between them, as long as the window is open, by reopening the other one
// where it was last written.
bool PopulationWindow::switch_session(std::vector<std::string>* from,
                                      std::vector<std::string>* to) {
    // Resumed before either list changes: if this throws, the current session and both lists are
    // as they were. The caller must make sure from is not empty.
    std::unique_ptr<BreedingSession> other =
        BreedingSession::resume(from->back(), process_random());
    from->pop_back();
    // Taken before attach(), while session_path() still names the session being left.
    to->push_back(session_path());
    attach(std::move(other));
    make_pop_picts();
    session_->write(); // open again
    invalidate();
    write_session();
    return true;
}

void PopulationWindow::undo() {
    step(true);
}

void PopulationWindow::redo() {
    step(false);
}

bool PopulationWindow::can_undo() const {
    return session_ && (session_->can_undo() || !sessions_before_.empty());
}

bool PopulationWindow::can_redo() const {
    return session_ && (session_->can_redo() || !sessions_after_.empty());
}

// Steps within the current session first and crosses to another only when it has no step left.
// With A in sessions_before_ and B open, Undo goes through B's own commands, then reopens A and
// puts B on sessions_after_; Redo does the same with the lists exchanged.
void PopulationWindow::step(bool back) {
    std::vector<std::string>& from = back ? sessions_before_ : sessions_after_;
    std::vector<std::string>& to = back ? sessions_after_ : sessions_before_;
    std::optional<std::string> done;
    {
        // The block ends the busy state and the wait cursor before the closing status text is set.
        Busy busy(*this);
        WaitCursor wait;
        stepping_ = true;
        try {
            // With no other session to cross to, the session is asked even when it has no step;
            // the empty result then leads to the "Nothing to" text.
            if ((back ? session_->can_undo() : session_->can_redo()) || from.empty()) {
                done = back ? session_->undo() : session_->redo();
            } else if (switch_session(&from, &to)) {
                done = "Load Population";
            }
        } catch (const SessionError& error) {
            done.reset();
            stepping_ = false;
            SetStatusText(this, (std::string(back ? "Could not undo: " : "Could not redo: ") +
                                 error.what() + ".")
                                    .c_str());
            return;
        }
        stepping_ = false;
    }
    if (!done) {
        SetStatusText(this, back ? "Nothing to undo." : "Nothing to redo.");
        return;
    }
    // For example "Undid Load Population: back to generation 12.", where the generation is that of
    // the session now attached.
    SetStatusText(this, ((back ? "Undid " : "Redid ") + *done +
                         (back ? ": back to generation " : ": on to generation ") +
                         std::to_string(generation()) + ".")
                            .c_str());
}

// Tries to write what is still waiting and asks only when that fails. Closing anyway gives up the
// unwritten commands.
bool PopulationWindow::may_close() {
    const std::string failure = session_->write();
    if (failure.empty()) {
        return true;
    }
    const std::string question =
        "The session '" + session_path() + "' could not be written: " + failure + ". Close anyway?";
    if (ask_yes_no(this, question.c_str())) {
        return true;
    }
    // The window stays open, so the status bar has to show the failed write.
    write_session();
    return false;
}

void PopulationWindow::closeEvent(QCloseEvent* event) {
    if (!may_close()) {
        event->ignore();
        return;
    }
    // Reached only once closing is settled; a refused close must not mark the session as closed.
    session_->write_closed();
    CommandWindow::closeEvent(event);
}

void PopulationWindow::show_history() {
    // Made at the first request and used again afterwards, so later requests bring the same window
    // forward.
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
    // The constructor is inside the try because it can throw when the session can't be read. The
    // wait cursor ends with this block, before the alert. Each call makes a window of its own.
    try {
        WaitCursor wait;
        lineage = new LineageWindow(this, session_path(), session_->reader_page_check(),
                                    generation(), selected());
    } catch (const SessionError& error) {
        alert_unopened(this, session_path(), error.what());
        return;
    }
    lineage->show();
}

} // namespace zorvane
