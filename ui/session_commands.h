#pragma once
// The main window's ways back into a session: Open Session, and at start
// the offer to reopen the windows a run that ended without closing them
// left open.

class QWidget;

namespace zorvane {

// Open Session: a session file chosen in the sessions folder, shown in a
// population window at the state it was last written in (or the window
// that shows it already, raised).
void open_session_command(QWidget* owner);

// Asks once whether to reopen the sessions that were not closed cleanly
// and no open window holds; Yes reopens each, No leaves them as they are.
void offer_recovery(QWidget* owner);

} // namespace zorvane
