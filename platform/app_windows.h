#pragma once
// The main window: owner of every message that has no window of its own.

class QWidget;

namespace zorvane {

QWidget* main_window(); // null until the shell makes it
void set_main_window(QWidget* window);

} // namespace zorvane
