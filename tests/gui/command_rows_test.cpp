// The command rows and the windows' bindings: every menu item is one row's,
// every key is one row's, the shortcut an item shows is a key that runs what
// the item runs, and each window binds every item it can run exactly once.

#include "gui_fixture.h"
#include "platform/command_window.h"
#include "resources/commands.h"
#include "resources/menus.h"
#include "ui/editor_window.h"
#include "ui/main_window.h"

#include <QKeySequence>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace {

// The ids a window's bindings take, and whether two of them run the same
// handler under the same rule.
struct WindowCommands {
    int menu_id;
    std::vector<int> bound;
    std::function<bool(int, int)> same_handler;
};

template <class Window> WindowCommands window_commands(int menu_id) {
    WindowCommands commands{menu_id, {}, [](int a, int b) {
                                const auto* x = find_binding(Window::commands(), a);
                                const auto* y = find_binding(Window::commands(), b);
                                return x && y && x->run == y->run && x->enabled == y->enabled;
                            }};
    for (const CommandBinding<Window>& binding : Window::commands()) {
        commands.bound.push_back(binding.id);
    }
    return commands;
}

std::vector<WindowCommands> all_windows() {
    return {window_commands<MainWindow>(res::kMainMenu),
            window_commands<PopulationWindow>(res::kLogoMenu),
            window_commands<EditorWindow>(res::kEngineMenu)};
}

// Every item of menu menu_id that is no separator.
std::vector<MenuItem> menu_commands(int menu_id) {
    std::vector<MenuItem> items;
    const MenuResource* menu = find_menu(menu_id);
    EXPECT_NE(menu, nullptr) << menu_id;
    for (const MenuPopup& popup : menu ? menu->popups : std::span<const MenuPopup>()) {
        for (const MenuItem& item : popup.items) {
            if (item.text) {
                items.push_back(item);
            }
        }
    }
    return items;
}

bool has_keys(const CommandRow& row) {
    return row.keys[0].modifier != CommandKey::None;
}

// The key as a person presses it.
QKeySequence pressed(const CommandKey& key) {
    Qt::KeyboardModifiers modifiers = Qt::AltModifier;
    if (key.modifier == CommandKey::Ctrl) {
        modifiers = Qt::ControlModifier;
    } else if (key.modifier == CommandKey::CtrlShift) {
        modifiers = Qt::ControlModifier | Qt::ShiftModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(QChar(key.key).unicode())));
}

// The key a menu text shows after its tab, "Ctl+" read as "Ctrl+"; empty
// when it shows none.
QKeySequence shown_key(const char* text) {
    const char* tab = std::strchr(text, '\t');
    if (!tab) {
        return {};
    }
    QString shown = QString::fromUtf8(tab + 1);
    if (shown.startsWith(QStringLiteral("Ctl+"))) {
        shown.replace(0, 4, QStringLiteral("Ctrl+"));
    }
    const QKeySequence key = QKeySequence::fromString(shown, QKeySequence::PortableText);
    EXPECT_EQ(key.count(), 1) << text;
    EXPECT_NE(key[0].key(), Qt::Key_unknown) << text;
    return key;
}

} // namespace

TEST(CommandRows, EveryMenuItemIsExactlyOneRowsAndEveryRowIsInAMenu) {
    std::set<const CommandRow*> shown;
    for (const int menu_id : {res::kMainMenu, res::kLogoMenu, res::kEngineMenu}) {
        for (const MenuItem& item : menu_commands(menu_id)) {
            const auto rows_for = [&](int menu) {
                return std::count_if(
                    std::begin(kCommandRows), std::end(kCommandRows),
                    [&](const CommandRow& row) { return row.id == item.id && row.menu == menu; });
            };
            const auto own = rows_for(menu_id), any = rows_for(0);
            EXPECT_TRUE(own == 1 || (own == 0 && any == 1))
                << item.text << ": " << own << " rows for its menu, " << any << " for any";
            const int index = find_command_row(menu_id, item.id);
            ASSERT_GE(index, 0) << item.text;
            const CommandRow* row = &kCommandRows[index];
            EXPECT_STREQ(row->text, item.text);
            EXPECT_EQ(row->grayed, item.grayed) << item.text;
            shown.insert(row);
        }
    }
    for (const CommandRow& row : kCommandRows) {
        EXPECT_TRUE(shown.contains(&row)) << row.text << " is in no menu";
    }
}

TEST(CommandRows, EveryKeyIsOneRowsAndWellFormed) {
    std::set<std::pair<int, char>> keys;
    for (const CommandRow& row : kCommandRows) {
        for (const CommandKey& key : row.keys) {
            if (key.modifier == CommandKey::None) {
                EXPECT_EQ(key.key, 0) << row.text;
                continue;
            }
            EXPECT_TRUE(keys.insert({key.modifier, key.key}).second)
                << row.text << ": its key " << key.key << " sends another command too";
            if (key.modifier == CommandKey::Alt) {
                EXPECT_TRUE(key.key > ' ' && key.key < 0x7F) << row.text;
            } else {
                EXPECT_TRUE(key.key >= 'A' && key.key <= 'Z') << row.text;
            }
        }
        EXPECT_TRUE(row.keys[1].modifier == CommandKey::None || has_keys(row))
            << row.text << ": a second key without a first";
    }
}

class CommandKeysTest : public GuiTest {
protected:
    // Presses key in window, returning the ids it sent.
    std::vector<int> press(RecordingWindow& window, const QKeySequence& key) {
        window.received.clear();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kWindowPatienceMs));
        QTest::keyClick(&window, key[0].key(), key[0].keyboardModifiers());
        settle();
        return window.received;
    }
};

// For every row a menu shows with its shortcut: the shortcut shown is the
// row's first key, which sends the row's command; a row without keys shows a
// key whose command the window showing it runs with the same handler.
TEST_F(CommandKeysTest, EachShortcutShownIsAKeyThatRunsWhatItsItemRuns) {
    for (const WindowCommands& window_commands : all_windows()) {
        RecordingWindow window(window_commands.menu_id);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs));
        for (const MenuItem& item : menu_commands(window_commands.menu_id)) {
            const int index = find_command_row(window_commands.menu_id, item.id);
            ASSERT_GE(index, 0) << item.text;
            const CommandRow* row = &kCommandRows[index];
            const QKeySequence key = shown_key(row->text);
            if (key.isEmpty()) {
                continue;
            }
            const std::vector<int> sent = press(window, key);
            ASSERT_EQ(sent.size(), 1u) << row->text << ": its shortcut sends nothing";
            if (has_keys(*row)) {
                EXPECT_EQ(key, pressed(row->keys[0])) << row->text;
                EXPECT_EQ(sent[0], row->id) << row->text;
            } else {
                EXPECT_TRUE(window_commands.same_handler(sent[0], row->id))
                    << row->text << ": its shortcut sends " << sent[0]
                    << ", which the window runs otherwise";
            }
        }
    }
}

// Each row's keys, pressed, send its command in any window.
TEST_F(CommandKeysTest, EveryKeySendsItsRowsCommandWhateverTheMenu) {
    RecordingWindow window(res::kMainMenu);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWindowPatienceMs));
    for (const CommandRow& row : kCommandRows) {
        for (const CommandKey& key : row.keys) {
            if (key.modifier == CommandKey::None) {
                continue;
            }
            EXPECT_EQ(press(window, pressed(key)), std::vector<int>{row.id}) << row.text;
        }
    }
}

TEST(CommandBindings, EachWindowBindsEveryItemItCanRunOnceAndNothingElse) {
    std::set<int> keyed;
    for (const CommandRow& row : kCommandRows) {
        if (has_keys(row)) {
            keyed.insert(row.id);
        }
    }
    for (const WindowCommands& window : all_windows()) {
        std::set<int> in_menu;
        for (const MenuItem& item : menu_commands(window.menu_id)) {
            in_menu.insert(item.id);
            const auto bindings = std::count(window.bound.begin(), window.bound.end(), item.id);
            EXPECT_EQ(bindings, item.grayed ? 0 : 1) << item.text;
        }
        for (const int id : window.bound) {
            EXPECT_EQ(std::count(window.bound.begin(), window.bound.end(), id), 1) << id;
            // The editor's Redraw button sends its id to the editor, and the
            // population window swallows it.
            EXPECT_TRUE(in_menu.contains(id) || keyed.contains(id) || id == res::kEngineRedraw)
                << id << " is bound in menu " << window.menu_id << " but nothing sends it";
        }
    }
}
