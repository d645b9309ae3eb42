#include "platform/command_window.h"

#include "platform/icons.h"
#include "resources/accelerators.h"
#include "resources/menus.h"

#include <QKeySequence>
#include <QMenuBar>
#include <QShortcut>

namespace zorvane {

namespace {

CommandObserver& observer() {
    static CommandObserver instance;
    return instance;
}

QKeySequence accelerator_keys(const Accelerator& accelerator) {
    // Qt's key codes for letters and for "/" and "?" are their ASCII codes.
    const auto key = static_cast<Qt::Key>(static_cast<unsigned char>(accelerator.key));
    return QKeySequence(QKeyCombination(
        accelerator.modifier == Accelerator::Ctrl ? Qt::ControlModifier : Qt::AltModifier, key));
}

} // namespace

CommandWindow::CommandWindow(int menu_id, const char* class_name, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QString::fromUtf8(class_name));
    setWindowIcon(window_icon());
    if (const MenuResource* menu = find_menu(menu_id)) {
        for (const MenuPopup& popup : menu->popups) {
            QMenu* qmenu = menuBar()->addMenu(QString::fromUtf8(popup.title));
            connect(qmenu, &QMenu::aboutToShow, this, &CommandWindow::update_command_states);
            for (const MenuItem& item : popup.items) {
                if (!item.text) {
                    qmenu->addSeparator();
                    continue;
                }
                // The text after "\t" is shown as the item's shortcut text.
                QAction* action = qmenu->addAction(QString::fromUtf8(item.text));
                action->setEnabled(!item.grayed);
                const int id = item.id;
                connect(action, &QAction::triggered, this, [this, id] { send_command(id); });
                menu_commands_.push_back({action, id, item.grayed});
            }
        }
    }
    for (const Accelerator& accelerator : accelerator_table()) {
        auto* shortcut = new QShortcut(accelerator_keys(accelerator), this);
        shortcut->setContext(Qt::WindowShortcut);
        const int id = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, id] { send_command(id); });
    }
}

bool CommandWindow::send_command(int id) {
    const bool handled = on_command(id);
    update_command_states();
    if (observer()) {
        observer()(this, id, handled);
    }
    return handled;
}

void CommandWindow::update_command_states() {
    for (const MenuCommand& command : menu_commands_) {
        command.action->setEnabled(!command.grayed && command_enabled(command.id));
    }
}

void set_command_observer(CommandObserver new_observer) {
    observer() = std::move(new_observer);
}

} // namespace zorvane
