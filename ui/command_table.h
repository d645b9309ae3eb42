#pragma once
// A window's commands as a table: a row per command id the window takes,
// binding it to its handler and to the rule that greys its menu item. The
// menu texts and keys are the command rows' (resources/commands.h).

#include "platform/command_window.h"

#include <span>

namespace zorvane {

template <class Window> struct CommandBinding {
    int id;
    void (Window::*run)();                     // null: taken and ignored
    bool (Window::*enabled)() const = nullptr; // null: always enabled
};

// The binding of id in table, or null.
template <class Window>
const CommandBinding<Window>* find_binding(std::span<const CommandBinding<Window>> table, int id) {
    for (const CommandBinding<Window>& binding : table) {
        if (binding.id == id) {
            return &binding;
        }
    }
    return nullptr;
}

// A command window whose commands are the table Window::commands(): an id
// without a binding is not handled, and is enabled.
template <class Window> class CommandTableWindow : public CommandWindow {
public:
    using CommandWindow::CommandWindow;

protected:
    bool on_command(int id) override {
        const CommandBinding<Window>* binding = find_binding(Window::commands(), id);
        if (!binding) {
            return false;
        }
        if (binding->run) {
            (static_cast<Window*>(this)->*binding->run)();
        }
        return true;
    }
    bool command_enabled(int id) const override {
        const CommandBinding<Window>* binding = find_binding(Window::commands(), id);
        return !binding || !binding->enabled ||
               (static_cast<const Window*>(this)->*binding->enabled)();
    }
};

} // namespace zorvane
