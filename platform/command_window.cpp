/*
 * Turns menu choices and key presses into command ids that all pass through send_command, which
 * runs the subclass's on_command, refreshes the menu items and then tells the observer. Dropped
 * files take a separate path to the file opener. The opener and the observer are each shared by
 * all windows.
 */
#include "platform/command_window.h"

#include "platform/icons.h"
#include "resources/commands.h"
#include "resources/menus.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

namespace zorvane {

namespace {

CommandObserver& observer() {
    static CommandObserver instance;
    return instance;
}

FileOpener& file_opener() {
    static FileOpener instance;
    return instance;
}

// The local files a drag carries; empty when it carries anything else.
std::vector<std::string> dropped_files(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        // One URL that is not a local file rejects the whole drag, so a mixed drop is not opened
        // in part.
        if (!url.isLocalFile()) {
            return {};
        }
        paths.push_back(url.toLocalFile().toLocal8Bit().toStdString());
    }
    return paths;
}

// Alt is the fallback for a modifier that is neither Ctrl nor CtrlShift, so the caller must skip
// CommandKey::None first.
QKeySequence key_sequence(const CommandKey& command_key) {
    // Qt's key codes for letters and for "/" and "?" are their ASCII codes.
    const auto key = static_cast<Qt::Key>(static_cast<unsigned char>(command_key.key));
    Qt::KeyboardModifiers modifiers = Qt::AltModifier;
    if (command_key.modifier == CommandKey::Ctrl) {
        modifiers = Qt::ControlModifier;
    } else if (command_key.modifier == CommandKey::CtrlShift) {
        modifiers = Qt::ControlModifier | Qt::ShiftModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, key));
}

} // namespace

CommandWindow::CommandWindow(int menu_id, const char* class_name, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QString::fromUtf8(class_name));
    setAcceptDrops(true);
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
                // Only the resource's greying applies here, because a virtual call to
                // command_enabled from a constructor would not reach the subclass. Its answer
                // counts once a menu opens or a command has run.
                action->setEnabled(!item.grayed);
                const int id = item.id;
                connect(action, &QAction::triggered, this, [this, id] { send_command(id); });
                menu_commands_.push_back({action, id, item.grayed});
            }
        }
    }
    // Every row's keys, whatever the window's menu shows.
    for (const CommandRow& row : kCommandRows) {
        for (const CommandKey& key : row.keys) {
            if (key.modifier == CommandKey::None) {
                continue;
            }
            auto* shortcut = new QShortcut(key_sequence(key), this);
            shortcut->setContext(Qt::WindowShortcut);
            const int id = row.id;
            connect(shortcut, &QShortcut::activated, this, [this, id] { send_command(id); });
        }
    }
}

bool CommandWindow::send_command(int id) {
    // The states are refreshed after the command, which may have changed what can run next. The
    // window must still exist when on_command returns, because the steps below use it.
    const bool handled = on_command(id);
    update_command_states();
    if (observer()) {
        observer()(this, id, handled);
    }
    return handled;
}

void CommandWindow::update_command_states() {
    for (const MenuCommand& command : menu_commands_) {
        // An item greyed in the resource stays grey whatever command_enabled would say.
        command.action->setEnabled(!command.grayed && command_enabled(command.id));
    }
}

void CommandWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends no drop to a widget that did not accept the drag, so this test decides whether
    // dropEvent is reached.
    if (file_opener() && !dropped_files(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void CommandWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = dropped_files(event->mimeData());
    if (!file_opener() || paths.empty()) {
        return;
    }
    event->acceptProposedAction();
    // After the drop is done, so that an alert does not hold the drag source.
    QTimer::singleShot(0, this, [paths] {
        // The opener is tested again because it may have been cleared since the drop. With the
        // window as the timer's context, the call is dropped if the window is destroyed first.
        if (file_opener()) {
            file_opener()(paths);
        }
    });
}

void set_file_opener(FileOpener opener) {
    file_opener() = std::move(opener);
}

void set_command_observer(CommandObserver new_observer) {
    observer() = std::move(new_observer);
}

} // namespace zorvane
