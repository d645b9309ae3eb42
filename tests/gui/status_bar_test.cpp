// The population window on its own: its status bar (the texts its commands
// report, the first hint, the generation, the marks' counts and the file),
// its New Population and Close Window, its outer size, and the right double
// click.

#include "command_fixture.h"
#include "resources/ids.h"
#include "tests/support/scratch_dir.h"
#include "ui/population_status_bar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// Drives one population window with keys, clicks and commands and reads back what its status bar
// says. The fixture opens the window after the base set-up, and its helpers read the bar through
// window_, so they need that window open. Temporary messages come from currentMessage(), while the
// hint, the generation, the counts, the unsaved notice and the file name have their own accessors;
// a test can therefore check that one changes and another stays. Several tests also compare the
// bar with status_text(), the main status line.
class StatusBarTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        open_window();
    }

    PopulationStatusBar* bar() const { return window_->status_bar(); }
    std::string message() const { return bar()->currentMessage().toStdString(); }
    // Joins both texts so that one comparison covers them, as in "Generation 0 | 12 live, 0
    // retired".
    std::string counts() const {
        return (bar()->generation_text() + " | " + bar()->counts_text()).toStdString();
    }

    ScratchDir dir;
};

TEST_F(StatusBarTest, TheBarHoldsTheHintUntilTheFirstEvolveAndAlwaysTheCounts) {
    EXPECT_EQ(bar()->hint_text().toStdString(),
              "Shift-click retires a turtle, right-click zooms, Ctrl+E breeds the next "
              "generation.");
    EXPECT_EQ(counts(), "Generation 0 | 12 live, 0 retired");
    EXPECT_EQ(bar()->file_text().toStdString(), "No file");

    click_cell(2, true);
    click_cell(5, true);
    EXPECT_EQ(counts(), "Generation 0 | 10 live, 2 retired");
    press(window_, Qt::Key_K);
    EXPECT_EQ(counts(), "Generation 0 | 0 live, 12 retired");
    // L makes the twelve that K retired live again; the click then retires cell 5, which gives 11
    // and 1.
    press(window_, Qt::Key_L);
    click_cell(5, true);
    EXPECT_EQ(counts(), "Generation 0 | 11 live, 1 retired");

    press(window_, Qt::Key_E);
    EXPECT_EQ(counts(), "Generation 1 | 12 live, 0 retired") << "bred: every lifer live again";
    EXPECT_TRUE(bar()->hint_text().isEmpty());
    // F breeds five generations in one command, from 1 to 6.
    press(window_, Qt::Key_F);
    EXPECT_EQ(counts(), "Generation 6 | 12 live, 0 retired");
    // Revert goes back to the generation before, and again forward to it.
    press(window_, Qt::Key_R);
    EXPECT_EQ(counts(), "Generation 5 | 12 live, 0 retired");
    press(window_, Qt::Key_R);
    EXPECT_EQ(counts(), "Generation 6 | 12 live, 0 retired");
    // This evolve makes generation 7 and the revert goes back to 6, so what revert returns to
    // moves on with each evolve.
    press(window_, Qt::Key_E);
    press(window_, Qt::Key_R);
    EXPECT_EQ(counts(), "Generation 6 | 12 live, 0 retired");
    EXPECT_TRUE(bar()->hint_text().isEmpty()) << "the hint does not come back";
}

TEST_F(StatusBarTest, AHintTooLongForTheBarIsCutWithAnEllipsisAndWholeInItsTooltip) {
    const QString whole = QString::fromUtf8(kFirstHint);
    for (const int width : {360, 640, 1600}) {
        window_->resize(width, window_->height());
        settle();
        const auto* label = bar()->findChild<QLabel*>(QStringLiteral("status_hint"));
        ASSERT_NE(label, nullptr);
        const QString shown = bar()->shown_hint_text();
        // The room depends on the font and the other widgets on the bar, so the expected branch is
        // chosen by measuring, not by the window's width.
        const int room = label->contentsRect().width();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), room) << width;
        EXPECT_EQ(bar()->hint_text(), whole) << width;
        if (label->fontMetrics().horizontalAdvance(whole) <= room) {
            EXPECT_EQ(shown, whole) << width;
            EXPECT_TRUE(bar()->hint_tool_tip().isEmpty()) << width;
        } else {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << width << ": " << shown.toStdString();
            // chopped(1) takes off the ellipsis; what is left has to be the start of the whole
            // hint. "Shift-click" followed by the ellipsis would pass.
            EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << width;
            EXPECT_EQ(bar()->hint_tool_tip(), whole) << width;
        }
    }
    // Both sides of the cut were seen.
    window_->resize(360, window_->height());
    settle();
    EXPECT_NE(bar()->shown_hint_text(), whole);
    window_->resize(1600, window_->height());
    settle();
    EXPECT_EQ(bar()->shown_hint_text(), whole);
}

TEST_F(StatusBarTest, UnsavedCommandsStayOnTheBarUntilSaved) {
    const auto* label = bar()->findChild<QLabel*>(QStringLiteral("status_unsaved"));
    ASSERT_NE(label, nullptr);
    // isVisibleTo() asks whether the label would show if the bar did, so the answer does not
    // depend on the window's own state.
    EXPECT_FALSE(label->isVisibleTo(bar()));
    // One command takes the singular. The row with 12 comes last because its text is still
    // expected after the loop.
    const struct {
        int commands;
        const char* text;
    } cases[] = {
        {1, "Session not saved: 1 command waiting"},
        {3, "Session not saved: 3 commands waiting"},
        {12, "Session not saved: 12 commands waiting"},
    };
    for (const auto& c : cases) {
        // There is no show_saved() between the rows, so each call has to replace the text of the
        // one before.
        bar()->show_unsaved(c.commands, QStringLiteral("disk full"));
        EXPECT_EQ(bar()->unsaved_text().toStdString(), c.text);
        EXPECT_EQ(bar()->unsaved_tool_tip(), QStringLiteral("disk full"));
        EXPECT_TRUE(label->isVisibleTo(bar())) << c.commands;
    }
    // A command's text comes and goes over it.
    press(window_, Qt::Key_R);
    // Nothing has been bred yet, so R yields a temporary message, which must not hide the notice.
    EXPECT_EQ(message(), "Nothing to revert yet.");
    EXPECT_TRUE(label->isVisibleTo(bar()));
    bar()->clearMessage();
    EXPECT_EQ(bar()->unsaved_text().toStdString(), "Session not saved: 12 commands waiting");

    // Saving hides the label and empties both its text and its tooltip; the counts are not
    // touched.
    bar()->show_saved();
    EXPECT_FALSE(label->isVisibleTo(bar()));
    EXPECT_TRUE(bar()->unsaved_text().isEmpty());
    EXPECT_TRUE(bar()->unsaved_tool_tip().isEmpty());
    EXPECT_EQ(counts(), "Generation 0 | 12 live, 0 retired");
}

TEST_F(StatusBarTest, RevertBeforeTheFirstEvolveSaysSo) {
    press(window_, Qt::Key_R);
    EXPECT_STREQ(status_text(), "Nothing to revert yet.");
    EXPECT_EQ(message(), "Nothing to revert yet.");
    EXPECT_EQ(counts(), "Generation 0 | 12 live, 0 retired");
}

TEST_F(StatusBarTest, TheCommandsTextsShowOnTheBarAndOnTheMainStatusLine) {
    click_cell(3);
    // The answers are used up in order: S gets "turtle", Save Population "run" and O "turtle.txt".
    // The first two have no extension, and the bar shows the names with the one added.
    answer_files({dir.file("turtle"), dir.file("run"), dir.file("turtle.txt")});
    press(window_, Qt::Key_S);
    EXPECT_STREQ(status_text(), "Sucessfully saved turtle expression.");
    EXPECT_EQ(message(), "Sucessfully saved turtle expression.");
    EXPECT_EQ(bar()->file_text().toStdString(), "turtle.txt") << "the extension it got";

    ASSERT_TRUE(choose(res::kCmdSavePopulation));
    EXPECT_EQ(message(), "Sucessfully saved turtle population.");
    EXPECT_EQ(bar()->file_text().toStdString(), "run.lpf");
    EXPECT_EQ(bar()->file_tool_tip().toStdString(), dir.file("run.lpf"));

    // Reads back the file that S wrote above, so the order matters. The name on the bar changes
    // from run.lpf to turtle.txt again.
    press(window_, Qt::Key_O);
    EXPECT_EQ(bar()->file_text().toStdString(), "turtle.txt");

    // A cancelled dialog and a failed save leave the name.
    answer_files({"", dir.file("no/such/folder/x.txt")});
    press(window_, Qt::Key_O);
    press(window_, Qt::Key_S);
    EXPECT_EQ(bar()->file_text().toStdString(), "turtle.txt");
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(StatusBarTest, NewPopulationFromTheWindowSaysWhatTheRangesChanged) {
    answer([](ModalDialog& dialog) {
        // Text that is not a number counts as below the minimum, so the population is made with 8
        // turtles and the message reports the raise.
        dialog.set_text(res::kEditTurtles, QStringLiteral("abc"));
        dialog.press(res::kCmdOk);
    });
    ASSERT_TRUE(choose(res::kCmdLogoNewPopulation));
    ASSERT_EQ(logo_windows().size(), 2u);
    // Picks the window that is not the fixture's, without relying on the order of the list.
    PopulationWindow* made = logo_windows()[0] == window_ ? logo_windows()[1] : logo_windows()[0];
    EXPECT_EQ(made->num_turtles(), 8);
    EXPECT_STREQ(status_text(), "# Turtles below 8 was raised to 8.");
    EXPECT_EQ(made->status_bar()->currentMessage().toStdString(),
              "# Turtles below 8 was raised to 8.");
    EXPECT_EQ(made->status_bar()->counts_text().toStdString(), "8 live, 0 retired");

    // Shows that closing destroys the window and does not merely hide it. made must not be used
    // after settle().
    QPointer<PopulationWindow> closing = made;
    made->send_command(res::kCmdCloseWindow);
    settle();
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(logo_windows(), std::vector<PopulationWindow*>{window_});
}

TEST_F(StatusBarTest, ShiftAndARightDoubleClickZoomsAndLeavesTheMark) {
    const QPoint cell4 = window_->cell_rect(4).center();
    // The event goes to the native window, while cell_rect() counts from the viewport, so the
    // point is mapped to the window first.
    QTest::mouseDClick(window_->windowHandle(), Qt::RightButton, Qt::ShiftModifier,
                       window_->view()->viewport()->mapTo(window_, cell4));
    settle();
    EXPECT_FALSE(window_->showing_grid());
    EXPECT_EQ(window_->selected(), 4);
    for (int i = 0; i < window_->num_turtles(); ++i) {
        // Shift with a left click retires a turtle; here cell 4 has to keep its live bit like the
        // others.
        EXPECT_TRUE(window_->marks()[i] & kLiveMark) << "cell " << i;
    }
}

// The offscreen platform puts a 2-pixel frame round every window, as a window
// manager would put its own.
TEST_F(StatusBarTest, ANewWindowsFrameFillsTheWorkAreaInsetByFive) {
    PopulationWindow* window = PopulationWindow::create(params_of_size(8));
    ASSERT_NE(window, nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWindowPatienceMs));
    // A work area of 800 x 600 at the origin gives a frame at (5, 5) of 790 x 590.
    const QRect inset =
        QGuiApplication::primaryScreen()->availableGeometry().adjusted(5, 5, -5, -5);
    // Waits for the geometry, as the frame may reach its final size some time after the window is
    // exposed.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window->frameGeometry() == inset; }, kWindowPatienceMs))
        << "frame " << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    // geometry() leaves out the frame: with 2 pixels above and below, a frame 590 high holds a
    // client of 586.
    EXPECT_LT(window->geometry().height(), inset.height()) << "the client is smaller";
    // A later resize is the user's and stays.
    window->resize(500, 400);
    settle();
    // size() is the client without its frame, so it equals what resize() was given.
    EXPECT_EQ(window->size(), QSize(500, 400));
}

} // namespace
