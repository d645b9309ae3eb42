#pragma once
// What the command tests share: a population window with a known grid, menu
// items and keys found from the resource tables, and the dialogs answered
// and recorded.

#include "gui_fixture.h"
#include "platform/command_window.h"
#include "platform/file_dialog.h"
#include "platform/status_line.h"
#include "ui/editor_window.h"

#include <QAction>
#include <string>
#include <vector>

class CommandTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of 12 lifers in 4 columns.
    void open_window(int pop_size = 12);

    // A left click on cell i (with Shift: flips its mark).
    void click_cell(int i, bool shift = false);

    // The menu item of command id in window's menu resource menu_id.
    static QAction* menu_action(CommandWindow* window, int menu_id, int id);
    // Runs command id from the population window's menu; false when its item
    // is greyed (and so does nothing).
    bool choose(int id);
    // The key as a user presses it in window.
    void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);

    // Every alert is dismissed and its text kept; other dialogs get script.
    void answer(std::function<void(ModalDialog&)> script = {});
    std::vector<std::string> alerts;
    int alerts_under_wait_cursor = 0; // an alert should never wait under it

    // File dialogs answer with the next path of paths ("" cancels; none left
    // cancels too); the requests are kept.
    void answer_files(std::vector<std::string> paths);
    std::vector<FileDialogRequest> file_requests;

    PopulationWindow* window_ = nullptr;
};

// Editor windows that are open now (deleted at the end of each test).
std::vector<EditorWindow*> editor_windows();

// Every lifer's program as one-line text, for comparing generations.
std::vector<std::string> program_texts(const Population& pop);
std::string program_text(const Tree& program);
