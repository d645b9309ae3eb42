#pragma once
// A population window's session file: the journal the window records each
// command into and writes at the command's end, the lock that keeps the
// file the window's own while it is open, and the one alert a run of failed
// writes gives. Breeding never waits for the file: a failed write is tried
// again after the next command.

#include "evolve/population.h"
#include "journal/session_journal.h"
#include "session/session_lock.h"

#include <memory>
#include <string>

class QWidget;

namespace zorvane {

// What the journal takes of a window (the journal's name for it is taken
// by the window's client).
using JournalView = ::PopulationView;

class WindowSession {
public:
    // A new session in the sessions folder, named by the time it starts.
    explicit WindowSession(const PopParams& params);
    // Goes on with the session in path from its newest state; throws
    // SessionError for a file that is no session, or one another window has open.
    static std::unique_ptr<WindowSession> resume(const std::string& path);
    // Marks the session closed cleanly and writes it.
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    SessionJournal& journal() { return *journal_; }
    const SessionJournal& journal() const { return *journal_; }
    const std::string& path() const { return journal_->path(); }

    // Writes what was recorded since the last write. The first failure
    // after a good write alerts over owner with the journal's text.
    void write(QWidget* owner);

private:
    WindowSession(std::unique_ptr<SessionJournal> journal, SessionLock lock);
    // Before the file is made: its folder made, and a free name if its own
    // was taken.
    void prepare_file();

    std::unique_ptr<SessionJournal> journal_;
    SessionLock lock_;
    bool alerted_ = false;
};

} // namespace zorvane
