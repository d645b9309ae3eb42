// Save Turtle Animation in the editor and Save Timelapse in the population
// window, with their dialogs answered through the seams: the file's
// extension picks the format, the dialog's size and duration are taken (and
// refused with a reason when out of range), the editor's step limit is the
// drawing's, and the timelapse follows the window's line.

#include "platform/fitted_picture.h"
#include "programs/ops.h"
#include "resources/ids.h"
#include "session_fixture.h"
#include "tests/support/tool_run.h"
#include "tests/support/tree_builder.h"
#include "ui/animation_export.h"
#include "ui/remembered_choices.h"

#include <QLineEdit>
#include <QTest>

namespace {

// 50 steps east, a turn, then 100 steps north, in red.
Tree ell_program() {
    // The moves add up to 150, well over the limit of 80 that the editor test sets, so its drawing
    // must stop part of the way.
    return tree(BLOCK, {tree(RED_64), tree(REPEAT_50, {tree(FWD_1)}), tree(LEFT_90),
                        tree(REPEAT_100, {tree(FWD_1)})});
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class AnimationExportTest : public SessionTest {
protected:
    // Cell 6 is clicked first because set_program writes to the selected lifer. Each test thus
    // starts with the same known drawing selected.
    void SetUp() override {
        SessionTest::SetUp();
        open_window();
        click_cell(6);
        window_->set_program(ell_program());
    }
    // The editor Ctrl+D opens on the selected lifer.
    EditorWindow* open_editor() {
        press(window_, Qt::Key_D);
        const std::vector<EditorWindow*> open = editor_windows();
        // Only while a single editor is open is the last entry sure to be the new one. Null is
        // returned when none opened, so callers assert on the result before using it.
        EditorWindow* editor = open.empty() ? nullptr : open.back();
        if (editor) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor, kWindowPatienceMs));
        }
        return editor;
    }

    ScratchDir dir;
};

} // namespace

TEST_F(AnimationExportTest, TheEditorSavesItsTurtleDrawingItselfAtItsStepLimit) {
    EditorWindow* editor = open_editor();
    ASSERT_NE(editor, nullptr);
    editor->step_edit()->setText(QStringLiteral("80"));
    editor->redraw();
    QAction* save = menu_action(editor, res::kEngineMenu, res::kCmdSaveTurtleAnimation);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), QStringLiteral("Save Turtle &Animation..."));

    // Each pair holds a typed duration and the alert it must cause: empty text, then the values
    // just below and just above the range of 1 to 600.
    const std::vector<std::pair<const char*, std::string>> refusals = {
        {"", "The duration is empty: give 1 to 600 seconds."},
        {"0", "The duration \"0\" is not a whole number from 1 to 600 seconds."},
        {"601", "The duration \"601\" is not a whole number from 1 to 600 seconds."}};
    std::vector<bool> open_after;
    // A refused OK raises an alert inside press, which answer dismisses and records without
    // calling this script again. The loop can therefore type the next duration into the same
    // dialog.
    answer([&](ModalDialog& dialog) {
        ASSERT_EQ(dialog.id(), res::kAnimationDialog);
        EXPECT_EQ(dialog.text(res::kEditImageWidth), QStringLiteral("512"));
        EXPECT_EQ(dialog.text(res::kEditAnimationDuration), QStringLiteral("5"));
        dialog.set_text(res::kEditImageWidth, "120");
        dialog.set_text(res::kEditImageHeight, "90");
        for (const auto& [typed, why] : refusals) {
            dialog.set_text(res::kEditAnimationDuration, typed);
            dialog.press(res::kCmdOk);
            // True means that the refusal left the dialog open for another try.
            open_after.push_back(dialog.isVisible());
        }
        dialog.set_text(res::kEditAnimationDuration, "2");
        dialog.press(res::kCmdOk);
    });
    answer_files({dir.file("ell.gif")});
    save->trigger();
    settle();
    ASSERT_EQ(file_requests.size(), 1u);
    EXPECT_EQ(file_requests[0].kind, FileDialogRequest::Save);
    EXPECT_EQ(file_requests[0].filters[0].pattern, "*.SVG");
    EXPECT_EQ(file_requests[0].filters[1].pattern, "*.PNG");
    EXPECT_EQ(file_requests[0].filters[2].pattern, "*.GIF");
    EXPECT_EQ(open_after, std::vector<bool>(refusals.size(), true));
    std::vector<std::string> reasons;
    for (const auto& refusal : refusals) {
        reasons.push_back(refusal.second);
    }
    EXPECT_EQ(alerts, reasons);
    EXPECT_STREQ(status_text(), "Successfully saved turtle animation.");
    EXPECT_EQ(remembered_choices().animation.size, QSize(120, 90));
    EXPECT_EQ(remembered_choices().animation.seconds, 2);

    // 2 s at 25 frames a second; the last is the editor's limited picture,
    // fitted as the whole 80 steps are.
    ASSERT_EQ(run_tool("convert", {dir.file("ell.gif"), "-coalesce", dir.file("frame_%02d.png")},
                       "", 60000)
                  .exit_code,
              0);
    EXPECT_EQ(dir.entries().size(), 51u) << "the GIF and its 50 frames";
    TurtleStart start;
    start.max_steps = 80;
    // Frames are numbered from 0, so frame_49 is the last of 50. The -coalesce option made every
    // PNG a full picture; a GIF frame may otherwise hold just the area that changed. Both images
    // are in RGB32 so that their pixels compare directly.
    const QImage last = QImage(QString::fromStdString(dir.file("frame_49.png")))
                            .convertToFormat(QImage::Format_RGB32);
    const QImage want = fitted_image(start, editor->program(), QSize(120, 90));
    // Sizes must agree first, because the loop reads last at the coordinates of want.
    ASSERT_EQ(last.size(), want.size());
    int differing = 0;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            // The comparison adds 1 for each pixel that differs, so a failure shows how many are
            // wrong.
            differing += last.pixel(x, y) != want.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(AnimationExportTest, SaveTimelapseFollowsTheWindowsLineAndTakesOnlyAnimationFormats) {
    // The two Evolves make generations 1 and 2, and Revert goes back to 1. The number 2 is not
    // used again, so the next Evolve makes 3 and the line is 0, 1, 3.
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdEvolve));
    ASSERT_TRUE(choose(res::kCmdRevert));
    ASSERT_TRUE(choose(res::kCmdEvolve)); // generation 3, bred from 1
    ASSERT_EQ(window_->generation(), 3);
    answer();
    // The first save takes "line" and the second takes "line.bmp", in that order.
    answer_files({dir.file("line"), dir.file("line.bmp")});
    ASSERT_TRUE(choose(res::kCmdSaveTimelapse));
    EXPECT_EQ(file_requests.size(), 1u);
    EXPECT_TRUE(alerts.empty());
    EXPECT_STREQ(status_text(), "Successfully saved timelapse.");
    // A name without an extension is an SVG: generations 0, 1 and 3.
    const std::string svg = read_file(dir.file("line.svg"));
    // One picture of this size stands for each generation on the line, so a count of 4 would mean
    // that the reverted generation 2 was included.
    EXPECT_EQ(count_of(svg, "<image width=\"512\" height=\"512\""), 3u);

    ASSERT_TRUE(choose(res::kCmdSaveTimelapse));
    EXPECT_EQ(alerts, std::vector<std::string>{"Animations are saved as .svg, .png or .gif "
                                               "files, not as '" +
                                               dir.file("line.bmp") + "'."});
    // The refused name must leave no file behind.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"line.svg"});
}
