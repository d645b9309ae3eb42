#pragma once
// Qt's own warnings and errors go to the error log, each as one line that
// starts with "Qt: ", so that they never break into the program's lines.

#include <QtGlobal>

namespace zorvane {

// Installs the handler and returns the one it replaces.
QtMessageHandler log_qt_messages();

} // namespace zorvane
