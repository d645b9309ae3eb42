/*
 * Drives a population window the way a user would, with clicks, menu commands and keys, while
 * installed answerers reply to the dialogs so that none waits for a person. SetUp installs replies
 * that cancel or refuse, and a test replaces them through answer and answer_files before it acts.
 * Alerts and file requests pile up in the fixture's vectors for the test to compare.
 */
#include "command_fixture.h"

#include "evolve/random.h"
#include "platform/alert.h"
#include "platform/printer.h"
#include "programs/writer.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "tests/support/written_text.h"
#include "ui/editor_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>

void CommandTest::SetUp() {
    GuiTest::SetUp();
    // A stream in a known state, as the settings dialog would seed it.
    process_random().seed_random(0.3125);
    answer();
    answer_files({});
    set_print_dialog_answerer([](QPrinter&) { return false; });
}

void CommandTest::TearDown() {
    set_print_dialog_answerer({});
    // editor_windows returns its own vector, so deleting editors does not disturb this loop.
    for (EditorWindow* editor : editor_windows()) {
        delete editor;
    }
    GuiTest::TearDown();
}

void CommandTest::open_window(int pop_size) {
    window_ = open_logo_window(pop_size, QSize(400, 300));
    // A failed ASSERT leaves only this function, and the calling test goes on.
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(window_->columns(), 4);
}

void CommandTest::click_cell(int i, bool shift) {
    const QRect cell = window_->cell_rect(i);
    QTest::mouseClick(window_->view()->viewport(), Qt::LeftButton,
                      shift ? Qt::ShiftModifier : Qt::NoModifier, cell.center());
    settle();
}

QAction* CommandTest::menu_action(CommandWindow* window, int menu_id, int id) {
    const MenuResource* menu = find_menu(menu_id);
    const QList<QAction*> popups = window->menuBar()->actions();
    // Resource entries and Qt actions are matched by position: item 3 of popup 1 is actions[3] of
    // popups[1]. Separators must therefore take up an action as well. An unknown menu skips the
    // loop and ends in the failure below.
    for (std::size_t p = 0; menu && p < menu->popups.size(); ++p) {
        const QList<QAction*> actions = popups[static_cast<qsizetype>(p)]->menu()->actions();
        for (std::size_t a = 0; a < menu->popups[p].items.size(); ++a) {
            if (menu->popups[p].items[a].id == id && menu->popups[p].items[a].text) {
                return actions[static_cast<qsizetype>(a)];
            }
        }
    }
    ADD_FAILURE() << "no menu item for " << id;
    return nullptr;
}

bool CommandTest::choose(int id) {
    QAction* action = menu_action(window_, res::kLogoMenu, id);
    if (!action) {
        return false;
    }
    // No menu is opened here, so the enabled states are brought up to date by hand before they are
    // read.
    window_->update_command_states();
    if (!action->isEnabled()) {
        return false;
    }
    action->trigger();
    settle();
    return true;
}

void CommandTest::press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWindowPatienceMs));
    QTest::keyClick(window, key, modifiers);
    settle();
}

void CommandTest::answer(std::function<void(ModalDialog&)> script) {
    answer_dialogs([this, script](ModalDialog& dialog) {
        // Alerts are handled before the script is considered, so a script sees only the other
        // dialogs.
        if (dialog.id() == res::kAlertDialog) {
            alerts.push_back(dialog.text(res::kAlertText).toStdString());
            alerts_under_wait_cursor += QGuiApplication::overrideCursor() ? 1 : 0;
            dialog.press(res::kCmdOk);
        } else if (script) {
            script(dialog);
        } else {
            dialog.press(res::kCmdCancel);
        }
    });
}

void CommandTest::answer_files(std::vector<std::string> paths) {
    // The position in paths lives in the lambda, so each call of answer_files starts again at its
    // first path, while file_requests keeps growing.
    set_file_dialog_answerer(
        [this, paths, next = std::size_t{0}](const FileDialogRequest& request) mutable {
            file_requests.push_back(request);
            return next < paths.size() ? paths[next++] : std::string();
        });
}

std::vector<EditorWindow*> editor_windows() {
    std::vector<EditorWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* editor = qobject_cast<EditorWindow*>(widget)) {
            found.push_back(editor);
        }
    }
    return found;
}

std::string program_text(const Tree& program) {
    // A lifer without a program gives empty text, so program_texts still has one entry per lifer.
    if (!program) {
        return std::string();
    }
    return written_text([&](std::FILE* stream) { write_expr_line(program, stream); });
}

std::vector<std::string> program_texts(const Population& pop) {
    std::vector<std::string> texts;
    for (int i = 0; i < pop.params.pop_size; ++i) {
        texts.push_back(program_text(pop.lifers[i].program));
    }
    return texts;
}
