// The shell: menus and keys built from the resource tables and routed to the
// window that has the key, the alert, the About box and Exit.

#include "gui_fixture.h"
#include "platform/alert.h"
#include "platform/command_window.h"
#include "platform/status_line.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <string>

namespace {

// Sends key presses and menu triggers to live windows, then checks which window got which command
// id and what the user saw of it. The fixture shows a main window and collects in commands_ what
// the command observer reports; the defaulted equality lets a test compare that list in one go. A
// test that will open a dialog registers its answer with answer_dialogs first, because the answer
// runs while the dialog is up. What it captures there is compared once the opening call has
// returned.
struct Command {
    CommandWindow* window;
    int id;
    bool handled;
    bool operator==(const Command&) const = default;
};

class ShellTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        main_ = std::make_unique<MainWindow>();
        main_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get(), kWindowPatienceMs));
        // Installed after the window is exposed, so the record holds what was sent from then on.
        // The lambda writes into this fixture's commands_ and so depends on the fixture being
        // alive.
        set_command_observer([this](CommandWindow* window, int id, bool handled) {
            commands_.push_back({window, id, handled});
        });
    }
    void TearDown() override {
        main_.reset();
        GuiTest::TearDown();
    }

    // A key as the user presses it in window, which has to be the active one.
    void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        window->activateWindow();
        // A failed assertion here leaves press but not the calling test, which goes on and is
        // reported as failed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWindowPatienceMs));
        QTest::keyClick(window, key, modifiers);
        settle();
    }

    std::unique_ptr<MainWindow> main_;
    std::vector<Command> commands_;
};

} // namespace

TEST_F(ShellTest, TheMainWindowIsAStripWithItsTitleMenuAndStatusLine) {
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Zorvane Main Window"));
    // 480 x 75 with its frame and title bar.
    EXPECT_EQ(main_->frameGeometry(), QRect(10, 10, 480, 75));
    EXPECT_STREQ(status_text(), "Ready.");
    // For a client area 480 wide and 40 high the band keeps 4 pixels free on the left and right (4
    // + 472 + 4 = 480) and ends 2 above the bottom (21 + 17 = 38).
    const QRect band = StatusRect(QRect(0, 0, 480, 40));
    EXPECT_EQ(band, QRect(4, 21, 472, 17));
}

TEST_F(ShellTest, MenusAreBuiltFromTheirTablesAndSendTheirIds) {
    for (const int menu_id : {res::kMainMenu, res::kLogoMenu, res::kEngineMenu}) {
        const MenuResource* menu = find_menu(menu_id);
        ASSERT_NE(menu, nullptr);
        RecordingWindow window(menu_id);
        const QList<QAction*> popups = window.menuBar()->actions();
        // The sizes are asserted before the loop because the table and the action list are indexed
        // side by side.
        ASSERT_EQ(popups.size(), static_cast<qsizetype>(menu->popups.size()));
        for (std::size_t p = 0; p < menu->popups.size(); ++p) {
            EXPECT_EQ(popups[p]->text().toStdString(), menu->popups[p].title);
            const QList<QAction*> actions = popups[p]->menu()->actions();
            ASSERT_EQ(actions.size(), static_cast<qsizetype>(menu->popups[p].items.size()));
            for (qsizetype a = 0; a < actions.size(); ++a) {
                const MenuItem& item = menu->popups[p].items[a];
                // A null text in the table stands for a separator, which has neither a text nor an
                // id to compare.
                if (!item.text) {
                    EXPECT_TRUE(actions[a]->isSeparator());
                    continue;
                }
                EXPECT_EQ(actions[a]->text().toStdString(), item.text);
                EXPECT_EQ(actions[a]->isEnabled(), !item.grayed) << item.text;
                if (actions[a]->isEnabled()) {
                    // Emptied before each trigger, so the comparison below sees exactly one id.
                    // Grayed items are not triggered, since a disabled action sends nothing.
                    window.received.clear();
                    actions[a]->trigger();
                    EXPECT_EQ(window.received, std::vector<int>{item.id}) << item.text;
                }
            }
        }
    }
    // The real windows carry their class's menu.
    EXPECT_EQ(main_->menuBar()->actions().size(), 2);
    EXPECT_EQ(open_logo_window(8, QSize(400, 300))->menuBar()->actions().size(),
              static_cast<qsizetype>(find_menu(res::kLogoMenu)->popups.size()));
}

TEST_F(ShellTest, KeysGoToTheWindowThatHasThemAndUnhandledOnesDoNothing) {
    // Cancel is the answer to the New Population dialogs below, which is where the "User
    // canceled." text comes from.
    answer_dialogs([](ModalDialog& dialog) { dialog.press(res::kCmdCancel); });
    press(main_.get(), Qt::Key_E, Qt::ControlModifier);
    // The observer hears of the command even though the main window does not handle it; the false
    // flag is the difference from Ctrl+N below.
    EXPECT_EQ(commands_, std::vector<Command>({{main_.get(), res::kCmdEvolve, false}}));
    EXPECT_TRUE(shown_dialogs.empty());
    EXPECT_TRUE(logo_windows().empty());
    EXPECT_STREQ(status_text(), "Ready.");

    commands_.clear();
    press(main_.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(commands_, std::vector<Command>({{main_.get(), res::kCmdNewPopulation, true}}));
    EXPECT_EQ(shown_dialogs, std::vector<int>{res::kPopulationDialog});
    EXPECT_STREQ(status_text(), "User canceled.");

    auto* logo = open_logo_window(8, QSize(400, 300));
    commands_.clear();
    // shown_dialogs accumulates, so the main window's dialog has to go before the check that
    // Ctrl+X opened none.
    shown_dialogs.clear();
    press(logo, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(commands_, std::vector<Command>({{logo, res::kCmdCut, false}}));
    EXPECT_TRUE(shown_dialogs.empty());
    // The population window's own New Population.
    commands_.clear();
    press(logo, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(commands_, std::vector<Command>({{logo, res::kCmdNewPopulation, true}}));
    EXPECT_EQ(shown_dialogs, std::vector<int>{res::kPopulationDialog});
}

TEST_F(ShellTest, AltSlashOpensTheAboutBoxWhichEscapeCloses) {
    // Starts as true, so the test fails if the answer never runs.
    bool open_after_escape = true;
    answer_dialogs([&](ModalDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        open_after_escape = dialog.isVisible();
    });
    press(main_.get(), Qt::Key_Slash, Qt::AltModifier);
    EXPECT_EQ(shown_dialogs, std::vector<int>{res::kAboutDialog});
    EXPECT_FALSE(open_after_escape);
}

TEST_F(ShellTest, TheAboutBoxNamesTheVersionTheBuildHas) {
    QStringList texts;
    answer_dialogs([&](ModalDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        dialog.press(res::kCmdOk);
    });
    main_->send_command(res::kCmdAbout);
    EXPECT_EQ(shown_dialogs, std::vector<int>{res::kAboutDialog});
    // contains() matches a whole label text, not a part of one. ZORVANE_VERSION has to be a string
    // literal, as it is joined to the text before it at compile time.
    EXPECT_TRUE(texts.contains(QStringLiteral("Zorvane Version " ZORVANE_VERSION)))
        << texts.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(ShellTest, TheAlertIsCutTo511BytesAndOnlyDismissOrEnterCloseIt) {
    // 505 + 9 + 86 = 600 bytes. The first 511 end six letters into the middle part, at "g", so a
    // cut one byte off would end in a different letter and be noticed.
    const std::string long_text = std::string(505, 'a') + "bcdefghij" + std::string(86, 'z');
    QString shown;
    // Each flag starts as the opposite of what is expected, so an answer that never ran cannot
    // pass.
    bool open_after_escape = false, open_after_close_box = false, open_after_enter = true;
    QPoint position;
    QSize size;
    answer_dialogs([&](ModalDialog& dialog) {
        shown = dialog.text(res::kAlertText);
        // The geometry is read while the alert is still up; the placement is worked out from it
        // after the alert has closed.
        position = dialog.frameGeometry().topLeft();
        size = dialog.frameGeometry().size();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        open_after_escape = dialog.isVisible();
        // Stands for the close box: the alert has to refuse the close event, and still be there
        // for Enter.
        dialog.close();
        open_after_close_box = dialog.isVisible();
        QTest::keyClick(&dialog, Qt::Key_Return);
        open_after_enter = dialog.isVisible();
    });
    MessageAlert(nullptr, long_text.c_str());
    EXPECT_EQ(shown.toStdString(), long_text.substr(0, 511));
    EXPECT_TRUE(open_after_escape);
    EXPECT_TRUE(open_after_close_box);
    EXPECT_FALSE(open_after_enter);
    // Centred across the desktop, a third of the free space down.
    const QRect desktop = main_->screen()->geometry();
    // On an 800 x 600 desktop at the origin, a 300 x 150 alert would stand at x = (800 - 300) / 2
    // = 250 and y = (600 - 150) / 3 = 150.
    EXPECT_EQ(position, QPoint(desktop.left() + (desktop.width() - size.width()) / 2,
                               desktop.top() + (desktop.height() - size.height()) / 3));

    answer_dialogs([&](ModalDialog& dialog) {
        shown = dialog.text(res::kAlertText);
        dialog.press(res::kCmdOk);
    });
    MessageAlertf(nullptr, "Error creating Zorvane window. GetLastError()=%d", 8);
    EXPECT_EQ(shown, QStringLiteral("Error creating Zorvane window. GetLastError()=8"));
    // Has to follow the formatted alert directly, since the text it brings back is that of the
    // alert before it.
    MessageAlert(nullptr, nullptr);
    EXPECT_EQ(shown, QStringLiteral("Error creating Zorvane window. GetLastError()=8"))
        << "a null text shows the last one again";
}

TEST_F(ShellTest, ExitEndsTheProgramWhileOtherWindowsAreOpen) {
    auto* logo = open_logo_window(8, QSize(400, 300));
    // A QPointer turns null when its window is destroyed, so it can be asked after the loop has
    // ended.
    QPointer<PopulationWindow> still_there = logo;
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get(), kWindowPatienceMs));
    // Queued, because exec() below blocks and an exit asked for before the loop runs would have no
    // effect on it.
    QTimer::singleShot(0, main_.get(),
                       [this] { QTest::keyClick(main_.get(), Qt::Key_Q, Qt::ControlModifier); });
    // Only a loop that never ends meets this; Ctrl+Q ends it long before.
    QTimer::singleShot(120000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_FALSE(still_there.isNull()) << "other windows are not asked";
}
