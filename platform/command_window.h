#pragma once
// A top-level window that takes commands by id, like a window procedure's
// WM_COMMAND: from its menu (built from a menu resource) and from the one
// accelerator table, which every such window applies to its own keys. A
// command the window does not handle does nothing.

#include <QMainWindow>
#include <functional>

class CommandWindow : public QMainWindow {
    Q_OBJECT
public:
    // menu_id: the menu resource of the window's class; class_name its class.
    CommandWindow(int menu_id, const char* class_name, QWidget* parent = nullptr);

    // Runs command id; false when the window does not handle it.
    bool send_command(int id);

protected:
    virtual bool on_command(int id) = 0;
};

// Test seam: sees every command a CommandWindow receives and whether it
// handled it. Empty: nobody watches.
using CommandObserver = std::function<void(CommandWindow* window, int id, bool handled)>;
void set_command_observer(CommandObserver observer);
