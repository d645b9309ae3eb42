/*
 * Gives the GUI tests one QApplication over temporary runtime and data directories, and returns
 * each test to a known state. SetUp resets remembered choices and the status text. TearDown
 * removes the installed callbacks, deletes the command windows still open and then calls settle()
 * so that pending deletions finish. The window helpers find windows through Qt's top-level list,
 * so tests need not register what they open. The ink helpers read rendered images, counting any
 * pixel that isn't white as ink.
 */
#include "gui_fixture.h"

#include "platform/command_window.h"
#include "platform/file_dialog.h"
#include "platform/status_line.h"
#include "ui/remembered_choices.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace {

// One QApplication for the whole test program, made before the first test.
class QtApplication : public testing::Environment {
public:
    void SetUp() override {
        // Both directories are set in the environment before QApplication is built, so nothing it
        // starts can pick up the user's own.
        runtime_dir_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", runtime_dir_->path().toLocal8Bit());
        // The population windows' sessions, this test program's own.
        data_dir_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", data_dir_->path().toLocal8Bit());
        // QApplication keeps a reference to argc and to the argv strings for its whole life, so
        // these must outlive SetUp; hence static.
        static int argc = 1;
        static char name[] = "test_gui";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QTemporaryDir> runtime_dir_;
    std::unique_ptr<QTemporaryDir> data_dir_;
    std::unique_ptr<QApplication> app_;
};

// The initialiser registers the environment before main runs; googletest then owns and deletes it.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace

void GuiTest::SetUp() {
    remembered_choices().reset();
    SetStatusText("Ready.");
}

void GuiTest::TearDown() {
    set_dialog_answerer({});
    set_file_dialog_answerer({});
    set_command_observer({});
    // Whatever windows a test opened (population, editor) go with it.
    std::vector<QPointer<CommandWindow>> windows;
    // Pointers are gathered before any delete. Deleting one window may destroy another, whose
    // QPointer then turns null, and deleting null does nothing.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<CommandWindow*>(widget)) {
            windows.emplace_back(window);
        }
    }
    for (const QPointer<CommandWindow>& window : windows) {
        delete window.data();
    }
    settle();
}

void GuiTest::answer_dialogs(std::function<void(ModalDialog&)> script) {
    set_dialog_answerer([this, script](ModalDialog& dialog) {
        // Recorded before the script runs, so a script can already find its own dialog's id in
        // shown_dialogs.
        shown_dialogs.push_back(dialog.id());
        script(dialog);
    });
}

PopulationWindow* GuiTest::open_logo_window(int pop_size, QSize client) {
    PopulationWindow* window = PopulationWindow::create(params_of_size(pop_size));
    if (!window) {
        ADD_FAILURE() << "no population window";
        return nullptr;
    }
    window->show();
    // The window first takes its outer size; then the test's size.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window, kWindowPatienceMs));
    settle();
    // The height taken by everything but the view: with 40 of it, a client height of 200 needs a
    // window 240 high.
    const int bars = window->height() - window->view()->height();
    window->resize(client.width(), client.height() + bars);
    settle();
    return window;
}

PopParams params_of_size(int pop_size) {
    PopParams params = default_pop_params();
    params.pop_size = pop_size;
    return params;
}

std::vector<PopulationWindow*> logo_windows() {
    std::vector<PopulationWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<PopulationWindow*>(widget)) {
            windows.push_back(window);
        }
    }
    return windows;
}

void settle() {
    // processEvents() alone does not deliver deleteLater() requests, so they are sent explicitly
    // first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace {

bool inked(const QImage& image, int x, int y) {
    // The mask drops alpha, so only the colour decides.
    return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

} // namespace

// Coordinates are the image's own, so area must lie inside it. A horizontal line one pixel thick
// and 60 long counts 1 by rows and 60 by columns.
int inked_lines(const QImage& image, const QRect& area, bool rows) {
    int lines = 0;
    const int outer = rows ? area.height() : area.width();
    const int inner = rows ? area.width() : area.height();
    for (int a = 0; a < outer; ++a) {
        bool any = false;
        for (int b = 0; b < inner && !any; ++b) {
            any = rows ? inked(image, area.left() + b, area.top() + a)
                       : inked(image, area.left() + a, area.top() + b);
        }
        lines += any ? 1 : 0;
    }
    return lines;
}

QPoint first_ink(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                return QPoint(x, y);
            }
        }
    }
    return QPoint(-1, -1);
}
