#pragma once
// A top-level window that takes commands by id: from its menu (built from a
// menu resource) and from the keys of every command row, which every such
// window applies to its own keys. A command the window does not handle does
// nothing.

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

class QAction;

namespace zorvane {

class CommandWindow : public QMainWindow {
    Q_OBJECT
public:
    // menu_id: the menu resource of the window's class; class_name its class.
    CommandWindow(int menu_id, const char* class_name, QWidget* parent = nullptr);

    // Runs command id; false when the window does not handle it.
    bool send_command(int id);

    // Greys the menu items whose commands cannot run now (and those greyed in
    // the menu resource); done whenever a menu opens.
    void update_command_states();

    // Closes the window, as its Close and Exit commands do.
    void close_window() { close(); }

protected:
    virtual bool on_command(int id) = 0;
    // Local files dropped on the window go to the file opener.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Whether command id can run now; its menu item is greyed otherwise.
    virtual bool command_enabled(int id) const {
        (void)id;
        return true;
    }

private:
    struct MenuCommand {
        QAction* action;
        int id;
        bool grayed; // in the menu resource: never enabled
    };
    std::vector<MenuCommand> menu_commands_;
};

// What a window does with files dropped on it: local paths, in the order
// dropped. Empty: drops are not taken.
using FileOpener = std::function<void(const std::vector<std::string>& paths)>;
void set_file_opener(FileOpener opener);

// Test seam: sees every command a CommandWindow receives and whether it
// handled it. Empty: nobody watches.
using CommandObserver = std::function<void(CommandWindow* window, int id, bool handled)>;
void set_command_observer(CommandObserver observer);

} // namespace zorvane
