#pragma once
// What the GUI tests share: a QApplication for the whole run, a fixture that
// leaves no seam installed and no window open, and small helpers.

#include "evolve/population.h"
#include "platform/command_window.h"
#include "platform/modal_dialog.h"
#include "ui/population_view.h"
#include "ui/population_window.h"

#include <QPointer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The GUI tests speak the windows' own names.
using namespace zorvane;

class GuiTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every modal dialog goes to script; the ids of those shown are kept.
    void answer_dialogs(std::function<void(ModalDialog&)> script);
    std::vector<int> shown_dialogs;

    // A window of pop_size lifers (default settings otherwise), shown with a
    // client area of the given size and exposed.
    PopulationWindow* open_logo_window(int pop_size, QSize client);
};

// A window that only notes the commands it receives.
class RecordingWindow : public CommandWindow {
public:
    explicit RecordingWindow(int menu_id) : CommandWindow(menu_id, "RecordingWindow") {}
    std::vector<int> received;

protected:
    bool on_command(int id) override {
        received.push_back(id);
        return false;
    }
};

PopParams params_of_size(int pop_size);

// Population windows that are open now.
std::vector<PopulationWindow*> logo_windows();

// Lets deferred deletions and posted events run.
void settle();

// How long a test waits for a window to be exposed or active: far more than
// a loaded machine needs, since the wait ends as soon as the window is.
inline constexpr int kWindowPatienceMs = 60000;

// The first pixel of image that is not white, scanning rows; (-1, -1) for none.
QPoint first_ink(const QImage& image);
// The rows (or, across, the columns) of area that hold ink (not white).
int inked_lines(const QImage& image, const QRect& area, bool rows);
