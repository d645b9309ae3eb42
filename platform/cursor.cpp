/*
 * Pushes and pops Qt's stack of override cursors, so nested waits each need their own undo.
 */
#include "platform/cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace zorvane {

void show_wait_cursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void show_arrow_cursor() {
    if (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace zorvane
