// The population settings dialog and New Population, answered through the
// dialog seam with the real widgets.

#include "evolve/random.h"
#include "gui_fixture.h"
#include "platform/dialog_slider.h"
#include "platform/status_line.h"
#include "platform/up_down.h"
#include "resources/ids.h"
#include "tests/support/default_settings_log.h"
#include "tests/support/log_capture.h"
#include "ui/main_window.h"
#include "ui/remembered_choices.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// Clears the field and then sends real key presses, so the edit handles them as it would a user's
// typing. An empty text sends none and leaves the field empty. The id must belong to a QLineEdit,
// as the cast is not checked.
void type_into(ModalDialog& dialog, int id, const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(dialog.control(id));
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// A drag that lets go at position; the positions passed on the way are no moves.
void drag_slider(QSlider* slider, std::initializer_list<int> positions) {
    // While the slider is held down, each position counts as part of the drag; letting go ends it
    // at the last one.
    slider->setSliderDown(true);
    for (int position : positions) {
        slider->setSliderPosition(position);
    }
    slider->setSliderDown(false);
}

// Finds the button by the direction of its arrow, so the test does not depend on the order or
// names of the control's buttons. If none matches, nothing is clicked, and the value checked
// afterwards shows it.
void click_arrow(UpDownControl* control, Qt::ArrowType arrow) {
    for (QToolButton* button : control->findChildren<QToolButton*>()) {
        if (button->arrowType() == arrow) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
}

} // namespace

class SettingsDialogTest : public GuiTest {};

// Odd counts go up to the next even one, 47 to 48 and 9 to 10, and anything below eight becomes 8.
// Text is read as far as it is a number: " 12x" gives 12, while "abc" gives no number and ends at
// the minimum.
TEST_F(SettingsDialogTest, TheTurtleCountIsMadeEvenAndAtLeastEight) {
    const struct {
        const char* text;
        int turtles;
    } cases[] = {{"47", 48}, {"7", 8}, {"9", 10}, {"-3", 8}, {"abc", 8}, {" 12x", 12}};
    for (const auto& c : cases) {
        answer_dialogs([&](ModalDialog& dialog) {
            type_into(dialog, res::kEditTurtles, c.text);
            dialog.press(res::kCmdOk);
        });
        new_population_command();
        const auto windows = logo_windows();
        ASSERT_EQ(windows.size(), 1u) << c.text;
        EXPECT_EQ(windows[0]->num_turtles(), c.turtles) << c.text;
        EXPECT_EQ(windows[0]->cur_pop()->params.pop_size, c.turtles) << c.text;
        // What is remembered is the text as typed, not the corrected count: after "47" the window
        // has 48 turtles, but the stored choice stays "47".
        EXPECT_EQ(remembered_choices().population.turtles, c.text);
        // Removed here so that the next case again finds exactly one window.
        delete windows[0];
    }
}

TEST_F(SettingsDialogTest, NewPopulationLogsTheTwelveSettingsLines) {
    answer_dialogs([](ModalDialog& dialog) { dialog.press(res::kCmdOk); });
    LogCapture log;
    new_population_command();
    EXPECT_EQ(log.text(), kDefaultSettingsLog);
    ASSERT_EQ(logo_windows().size(), 1u);
    const PopulationWindow* window = logo_windows()[0];
    EXPECT_TRUE(logo_windows()[0]->isVisible());
    EXPECT_EQ(window->num_turtles(), 48);
    EXPECT_EQ(window->cur_pop()->params.max_depth, 9);
    EXPECT_EQ(window->cur_pop()->params.max_child, 4);
    // The setting is a float widened to double. 0.8f is about 0.80000001 as a double, so a
    // comparison with plain 0.8 would fail.
    EXPECT_EQ(window->cur_pop()->params.pcross, static_cast<double>(0.8f));
    EXPECT_EQ(window->multipliers().repmult, static_cast<double>(0.05f));
    EXPECT_EQ(shown_dialogs, std::vector<int>{res::kPopulationDialog});
}

TEST_F(SettingsDialogTest, DismissCreatesNothingAndSaysSo) {
    // A copy, not a reference, so that it keeps the stream as it was before the command ran.
    const RandomStream before = process_random();
    answer_dialogs([](ModalDialog& dialog) { dialog.press(res::kCmdCancel); });
    LogCapture log;
    new_population_command();
    EXPECT_TRUE(logo_windows().empty());
    EXPECT_STREQ(status_text(), "User canceled.");
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(process_random().p, before.p);
    EXPECT_TRUE(std::equal(std::begin(before.t), std::end(before.t), process_random().t))
        << "dismissing leaves the random stream alone";
}

TEST_F(SettingsDialogTest, ADepthBelowOneIsRaisedToOneAndTheStatusLineSaysSo) {
    answer_dialogs([](ModalDialog& dialog) {
        type_into(dialog, res::kEditDepth, "0");
        dialog.press(res::kCmdOk);
    });
    LogCapture log;
    new_population_command();
    ASSERT_EQ(logo_windows().size(), 1u);
    const Population* pop = logo_windows()[0]->cur_pop();
    EXPECT_EQ(pop->params.max_depth, 1);
    for (int i = 0; i < pop->params.pop_size; ++i) {
        ASSERT_TRUE(pop->lifers[i].program);
        // With a depth of 1 there is room for the root alone, so each program is a single node
        // without children.
        EXPECT_EQ(pop->lifers[i].program.root().children, 0);
    }
    EXPECT_STREQ(status_text(), "Max Depth below 1 was raised to 1.");
    // The log gives the depth after it was raised, not the 0 that was typed.
    EXPECT_NE(log.text().find("MAX_DEPTH = 1\n"), std::string::npos);
}

TEST_F(SettingsDialogTest, ASliderMoveIsKeptEvenWhenTheDialogIsDismissed) {
    answer_dialogs([](ModalDialog& dialog) {
        // The drag passes 60 and 35 and lets go at 29, and the log below has a line for 29 only.
        // The key press is a move of its own, from 50 by 5 to 55.
        drag_slider(dialog.slider(res::kSliderCrossover), {60, 35, 29});
        QTest::keyClick(dialog.slider(res::kSliderForward), Qt::Key_Right);
        dialog.press(res::kCmdCancel);
    });
    LogCapture log;
    new_population_command();
    EXPECT_EQ(log.text(), "DLG HSCROLL: Min = 0, Max = 100, Pos = 29, Pct 0.290000\n"
                          "DLG HSCROLL: Min = 0, Max = 100, Pos = 55, Pct 0.550000\n");
    // Cancel makes no population, yet both moves are kept, because a slider stores its value when
    // it moves and not when OK is pressed.
    EXPECT_EQ(remembered_choices().population.pcross, 0.29f);
    EXPECT_EQ(remembered_choices().population.fwdmult, 0.55f);

    // 0.29f is just below 0.29, so the slider reopens one position lower.
    int crossover = -1, forward = -1;
    answer_dialogs([&](ModalDialog& dialog) {
        crossover = dialog.slider(res::kSliderCrossover)->value();
        forward = dialog.slider(res::kSliderForward)->value();
        dialog.press(res::kCmdCancel);
    });
    log.clear();
    new_population_command();
    // 0.29f is about 0.28999999, which holds 28 whole hundredths, while 0.55f is about 0.55000001
    // and gives 55.
    EXPECT_EQ(crossover, 28);
    EXPECT_EQ(forward, 55);
    EXPECT_EQ(log.text(), "") << "opening is no move";
    // Showing 28 must not write 0.28 back, or the value would sink a little each time the dialog
    // was opened.
    EXPECT_EQ(remembered_choices().population.pcross, 0.29f)
        << "the value stays until the slider moves";
}

TEST_F(SettingsDialogTest, SlidersStepByFiveAndPageByTen) {
    int after_keys = -1;
    answer_dialogs([&](ModalDialog& dialog) {
        QSlider* slider = dialog.slider(res::kSliderMutation);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_EQ(slider->value(), 20);
        // Starting at 20, the three keys lead to 25, 35 and 30.
        QTest::keyClick(slider, Qt::Key_Right);  // +5
        QTest::keyClick(slider, Qt::Key_PageUp); // +10
        QTest::keyClick(slider, Qt::Key_Left);   // -5
        after_keys = slider->value();
        dialog.press(res::kCmdOk);
    });
    new_population_command();
    EXPECT_EQ(after_keys, 30);
    EXPECT_EQ(remembered_choices().population.pmutate, 0.3f);
    ASSERT_EQ(logo_windows().size(), 1u);
    EXPECT_EQ(logo_windows()[0]->cur_pop()->params.pmutate, static_cast<double>(0.3f));
}

TEST_F(SettingsDialogTest, OkStopsAtTheFirstEmptyFieldNamesItAndKeepsTheDialogOpen) {
    bool open_after_ok = false;
    std::vector<std::string> alerts;
    answer_dialogs([&](ModalDialog& dialog) {
        // The alert arrives through the same handler, while the press of OK on the settings dialog
        // is still running. It has to be told apart by its id and answered first, or the code
        // below would look for settings fields in the alert.
        if (dialog.id() == res::kAlertDialog) {
            alerts.push_back(dialog.text(res::kAlertText).toStdString());
            dialog.press(res::kCmdOk);
            return;
        }
        type_into(dialog, res::kEditTurtles, "20");
        type_into(dialog, res::kEditChildren, "");
        type_into(dialog, res::kEditDepth, "5");
        dialog.press(res::kCmdOk);
        // Read after the alert has been answered and before Cancel, the only moment that shows
        // whether OK left the dialog open.
        open_after_ok = dialog.isVisible();
        dialog.press(res::kCmdCancel);
    });
    new_population_command();
    EXPECT_TRUE(open_after_ok);
    EXPECT_EQ(alerts,
              std::vector<std::string>{"The field \"Max Children\" is empty: give it a number."});
    EXPECT_TRUE(logo_windows().empty());
    EXPECT_EQ(remembered_choices().population.turtles, "20") << "read before the empty field";
    // The empty text is stored before the alert comes. Fields are read in the order turtles,
    // children, depth, so the typed 5 never reaches depth, which keeps its 9.
    EXPECT_EQ(remembered_choices().population.children, "");
    EXPECT_EQ(remembered_choices().population.depth, "9") << "not read after it";

    // Starts as a text the field cannot hold here, so an empty result proves that the handler ran
    // and read an empty field.
    QString children = QStringLiteral("unset");
    answer_dialogs([&](ModalDialog& dialog) {
        children = dialog.text(res::kEditChildren);
        dialog.press(res::kCmdCancel);
    });
    new_population_command();
    EXPECT_EQ(children, QString());
}

TEST_F(SettingsDialogTest, EachSliderShowsItsValueAsThePopulationTakesItAndATipWhileDragged) {
    struct Seen {
        int id;
        QString value;
    };
    std::vector<Seen> seen;
    QString during_drag, tip_during_drag, after_drag;
    bool tip_after_release = true;
    bool ticks_in_band = false;
    answer_dialogs([&](ModalDialog& dialog) {
        for (const int id : {res::kSliderCrossover, res::kSliderRepetitions, res::kSliderForward}) {
            auto* slider = qobject_cast<DialogSlider*>(dialog.slider(id));
            // ASSERT leaves only the lambda, not the test, so the number of values seen is checked
            // again after the command.
            ASSERT_NE(slider, nullptr);
            seen.push_back({id, slider->value_text()});
        }
        auto* slider = qobject_cast<DialogSlider*>(dialog.slider(res::kSliderColor));
        slider->setSliderDown(true);
        slider->setSliderPosition(37);
        during_drag = slider->value_text();
        // Read while the slider is still held; an empty string stands for no tip on screen.
        tip_during_drag = QToolTip::isVisible() ? QToolTip::text() : QString();
        slider->setSliderDown(false);
        after_drag = slider->value_text();
        // A tip may take a moment to go, so this waits up to the limit. qWaitFor gives true once
        // the tip is hidden, and the negation makes true mean that it was still showing.
        tip_after_release =
            !QTest::qWaitFor([] { return !QToolTip::isVisible(); }, kWindowPatienceMs);
        // The slider draws in a band of its own height at the top of its box,
        // which leaves the next slider's box alone.
        const QRect band = slider->band();
        // The band must lie within the slider's box, be no taller than its size hint, and be
        // smaller than the box both ways.
        ticks_in_band = band.top() >= 0 && band.bottom() < slider->height() &&
                        band.height() <= slider->sizeHint().height() &&
                        band.height() < slider->height() && band.width() < slider->width();
        dialog.press(res::kCmdCancel);
    });
    new_population_command();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].value, QStringLiteral("0.80")); // crossover
    EXPECT_EQ(seen[1].value, QStringLiteral("0.05")); // repetitions
    EXPECT_EQ(seen[2].value, QStringLiteral("0.50")); // forward
    EXPECT_EQ(during_drag, QStringLiteral("0.37"));
    EXPECT_EQ(tip_during_drag, QStringLiteral("0.37"));
    EXPECT_EQ(after_drag, QStringLiteral("0.37"));
    EXPECT_FALSE(tip_after_release);
    EXPECT_TRUE(ticks_in_band);
}

TEST_F(SettingsDialogTest, EachValueReadsLevelWithItsSlidersGroove) {
    // Counts the sliders looked at. Without it, a dialog in which none was found would pass with
    // nothing checked.
    int checked = 0;
    answer_dialogs([&](ModalDialog& dialog) {
        for (auto* slider : dialog.findChildren<DialogSlider*>()) {
            const auto* readout = slider->findChild<QLabel*>(QStringLiteral("slider_value"));
            ASSERT_NE(readout, nullptr);
            const QRect groove = slider->groove();
            EXPECT_TRUE(slider->band().contains(groove)) << slider->objectName().toStdString();
            // One pixel of difference is allowed, since the centres of boxes with even and odd
            // heights cannot always meet.
            EXPECT_NEAR(readout->geometry().center().y(), groove.center().y(), 1)
                << slider->objectName().toStdString();
            // The value has to start at or beyond the band's right edge, so the two do not
            // overlap.
            EXPECT_GE(readout->geometry().left(), slider->band().right());
            ++checked;
        }
        dialog.press(res::kCmdCancel);
    });
    new_population_command();
    EXPECT_EQ(checked, 10);
}

TEST_F(SettingsDialogTest, TheArrowsStepTheirFieldWithoutBounds) {
    std::vector<QString> seen;
    answer_dialogs([&](ModalDialog& dialog) {
        UpDownControl* depth = dialog.up_down_control(res::kSpinDepth);
        // Depth starts at 9: up gives 10, two steps down give 8, and the Up key in the field gives
        // 9.
        click_arrow(depth, Qt::UpArrow);
        seen.push_back(dialog.text(res::kEditDepth));
        click_arrow(depth, Qt::DownArrow);
        click_arrow(depth, Qt::DownArrow);
        seen.push_back(dialog.text(res::kEditDepth));
        // The buddy's arrow keys work the same way.
        QTest::keyClick(dialog.control(res::kEditDepth), Qt::Key_Up);
        seen.push_back(dialog.text(res::kEditDepth));

        type_into(dialog, res::kEditChildren, "-1");
        // A negative count steps on to -2, so the arrow has no lower limit; the minimum is applied
        // only when the population is made.
        click_arrow(dialog.up_down_control(res::kSpinChildren), Qt::DownArrow);
        seen.push_back(dialog.text(res::kEditChildren));

        type_into(dialog, res::kEditTurtles, "2147483647");
        // This is the largest 32-bit int. Up leaves it as it is, so the step must not wrap round
        // to a negative number.
        click_arrow(dialog.up_down_control(res::kSpinTurtles), Qt::UpArrow);
        seen.push_back(dialog.text(res::kEditTurtles));

        type_into(dialog, res::kEditTurtles, "");
        // An empty field has no number to step from and stays empty; it is not taken as 0.
        click_arrow(dialog.up_down_control(res::kSpinTurtles), Qt::UpArrow);
        seen.push_back(dialog.text(res::kEditTurtles));
        dialog.press(res::kCmdCancel);
    });
    new_population_command();
    const std::vector<QString> expected = {"10", "8", "9", "-2", "2147483647", ""};
    EXPECT_EQ(seen, expected);
}
