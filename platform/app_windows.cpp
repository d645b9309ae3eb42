/*
 * Keeps one process-wide main window pointer in a QPointer, so it reads null again once that
 * widget is destroyed.
 */
#include "platform/app_windows.h"

#include <QPointer>
#include <QWidget>

namespace zorvane {

namespace {
QPointer<QWidget>& main_window_pointer() {
    static QPointer<QWidget> window;
    return window;
}
} // namespace

QWidget* main_window() {
    return main_window_pointer();
}
void set_main_window(QWidget* window) {
    main_window_pointer() = window;
}

} // namespace zorvane
