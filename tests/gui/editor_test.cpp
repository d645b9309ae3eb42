// The turtle editor: its own copy of a lifer's program, the step field,
// "Redraw..." and the step slider, its menu and its keys.

#include "command_fixture.h"
#include "output/eps.h"
#include "programs/ops.h"
#include "programs/tree_check.h"
#include "resources/ids.h"
#include "tests/output/output_support.h"
#include "tests/support/ink_box.h"
#include "tests/support/tree_builder.h"
#include "ui/editor_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

// The editors on screen.
std::vector<EditorWindow*> editors() {
    // Filtered by visibility, so an editor that has been closed but is still listed does not count
    // as open.
    std::vector<EditorWindow*> shown;
    for (EditorWindow* editor : editor_windows()) {
        if (editor->isVisible()) {
            shown.push_back(editor);
        }
    }
    return shown;
}

// 50 steps east, a turn, then 100 steps north.
Tree ell_program() {
    // The turtle takes 50 + 1 + 100 = 151 steps: the moves and the turn count, the BLOCK and
    // REPEAT nodes do not. The slider test relies on this number.
    return tree(BLOCK,
                {tree(REPEAT_50, {tree(FWD_1)}), tree(LEFT_90), tree(REPEAT_100, {tree(FWD_1)})});
}

// Grabs the canvas as it would be painted now. The fixed format makes two grabs comparable pixel
// by pixel.
QImage canvas_image(EditorWindow* editor) {
    return editor->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Rows and columns of the drawing area (below the band) that hold ink: any
// pixel not white.
InkBox drawing_ink(const QImage& image) {
    // The mask drops the top byte, so only the colour decides. Without any ink the box's top comes
    // back as -1, which the tests use to recognise an empty drawing.
    return ink_box(image.width(), image.height(), kEditorDrawTop,
                   [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF; });
}

class EditorTest : public CommandTest {
protected:
    // Cell 6 is selected because Ctrl+D only opens an editor for a selected turtle; without a
    // selection it gives an alert.
    void SetUp() override {
        CommandTest::SetUp();
        open_window();
        click_cell(6);
    }
    // The editor that Ctrl+D opens, or null.
    EditorWindow* open_editor() {
        // The new editor is found by comparing the visible editors before and after the key press,
        // so this also works while others are open.
        const std::vector<EditorWindow*> before = editors();
        press(window_, Qt::Key_D);
        EditorWindow* editor = nullptr;
        for (EditorWindow* open : editors()) {
            if (std::find(before.begin(), before.end(), open) == before.end()) {
                editor = open;
            }
        }
        if (editor) {
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not
            // compile in a function that returns one.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor, kWindowPatienceMs));
        }
        return editor;
    }
    // Types the text key by key so that the field's own filter sees each character, as it would a
    // user's; an empty string leaves the field empty. The limit takes effect with the button, not
    // with the typing.
    void redraw(EditorWindow* editor, const QString& typed) {
        editor->step_edit()->clear();
        QTest::keyClicks(editor->step_edit(), typed);
        QTest::mouseClick(editor->redraw_button(), Qt::LeftButton);
        settle();
    }
};

} // namespace

TEST_F(EditorTest, EditTurtleTwiceGivesIndependentEditorsThatLaterCommandsLeaveAlone) {
    EditorWindow* first = open_editor();
    ASSERT_NE(first, nullptr);
    EditorWindow* second = open_editor();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Turtle Editor"));
    // 400 x 400 with its frame and title bar.
    EXPECT_EQ(first->frameGeometry(), QRect(20, 20, 400, 400));

    // A reference into the live population, good only until the generation is replaced or the
    // window closes. The later checks therefore use the copied text.
    const Tree& lifer_program = window_->cur_pop()->lifers[6].program;
    const std::string text = program_text(lifer_program);
    for (EditorWindow* editor : {first, second}) {
        EXPECT_NE(&editor->program(), &lifer_program) << "a copy of its own";
        EXPECT_EQ(program_text(editor->program()), text);
        std::string why;
        EXPECT_TRUE(check_tree(editor->program(), &why)) << why;
    }
    EXPECT_NE(&first->program(), &second->program());

    const QImage picture = canvas_image(first);
    // Repeated until the text really differs, since a mutation can leave it the same. Without a
    // real change the editors' independence would not be tested.
    for (int tries = 0; tries < 20 && program_text(window_->cur_pop()->lifers[6].program) == text;
         ++tries) {
        press(window_, Qt::Key_M);
    }
    ASSERT_NE(program_text(window_->cur_pop()->lifers[6].program), text);
    press(window_, Qt::Key_E);
    // The harshest case: the population that the programs were copied from goes away with its
    // window, and both editors must still hold theirs.
    window_->close();
    settle();
    EXPECT_TRUE(logo_windows().empty());
    for (EditorWindow* editor : {first, second}) {
        EXPECT_EQ(program_text(editor->program()), text);
    }
    EXPECT_EQ(canvas_image(first), picture);
}

TEST_F(EditorTest, TheStepFieldAndSliderSetTheLimitAndTheLimitedRunIsFittedByItsOwnBounds) {
    // The program must be set before the editor opens, because the editor copies it at that
    // moment.
    window_->set_program(ell_program());
    EditorWindow* editor = open_editor();
    ASSERT_NE(editor, nullptr);
    QSlider* slider = editor->step_slider();
    // The field shows the default limit, which is above the 151 steps the program takes; the
    // slider covers just the steps that exist.
    EXPECT_EQ(editor->step_edit()->text(), QStringLiteral("10240"));
    EXPECT_EQ(slider->maximum(), 151) << "the steps the whole program takes";
    EXPECT_EQ(slider->value(), 151);
    const QImage whole = canvas_image(editor);
    const InkBox all = drawing_ink(whole);
    const int width = editor->canvas()->width();
    const int height = editor->canvas()->height() - kEditorDrawTop;
    EXPECT_GT(all.bottom - all.top, height * 3 / 4) << "the whole L, fitted";
    // The band's two-pixel black frame.
    for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(width - 1, 37), QPoint(width - 2, 36)}) {
        EXPECT_EQ(whole.pixel(p) & 0xFFFFFF, 0u) << p.x() << "," << p.y();
    }

    // 50 steps: the eastward line alone, across the middle of the drawing area.
    redraw(editor, QStringLiteral("50"));
    EXPECT_EQ(editor->step_limit(), 50);
    EXPECT_EQ(slider->value(), 50);
    const InkBox line = drawing_ink(canvas_image(editor));
    // After 50 steps the run's own bounds reach 2 units beyond the line on each side: 54 units
    // wide with the line from 2 to 52. Fitted to the width, it spans 2/54 to 52/54 of it and lies
    // at half the height. Had the whole L's bounds been used, the line would lie near the bottom.
    EXPECT_LE(line.bottom - line.top, 2);
    EXPECT_NEAR(line.top, kEditorDrawTop + height / 2, 2);
    EXPECT_NEAR(line.left, width * 2 / 54, 2);
    EXPECT_NEAR(line.right, width * 52 / 54, 2);

    // An empty field counts as 0, and a number too large for 32 bits is held at the maximum, not
    // wrapped. The slider stops at 151 because the program has no more steps.
    const struct {
        const char* typed;
        std::int32_t limit;
        int slider;
    } cases[] = {
        {"100", 100, 100},   {"0", 0, 0}, {"", 0, 0}, {"99999999999", kMaxEditorSteps, 151},
        {"12ab3", 123, 123}, // the field takes digits only
    };
    for (const auto& c : cases) {
        redraw(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->step_limit(), c.limit) << c.typed;
        EXPECT_EQ(slider->value(), c.slider) << c.typed;
        // Compares two truth values: the drawing is empty exactly when the limit is 0.
        EXPECT_EQ(drawing_ink(canvas_image(editor)).top < 0, c.limit == 0) << c.typed;
    }

    // Typing alone changes nothing; the slider redraws as it moves.
    QTest::keyClicks(editor->step_edit(), QStringLiteral("9"));
    EXPECT_EQ(editor->step_limit(), 123);
    slider->setValue(50);
    settle();
    EXPECT_EQ(editor->step_limit(), 50);
    EXPECT_EQ(editor->step_edit()->text(), QStringLiteral("50"));
    const QImage slid = canvas_image(editor);
    redraw(editor, QStringLiteral("50"));
    EXPECT_EQ(slid, canvas_image(editor)) << "as Redraw... with 50 draws it";

    // A resize refits the picture to the new drawing area.
    editor->resize(600, 300);
    settle();
    const InkBox wide = drawing_ink(canvas_image(editor));
    // Still 52/54 of the width, now of the resized canvas, which shows that the picture was fitted
    // again and not merely stretched or cut off.
    EXPECT_NEAR(wide.right, editor->canvas()->width() * 52 / 54, 2);
}

// StepScale maps slider positions to step limits. Up to twice the default limit there is one
// position per step; a longer program keeps that number of positions, so some of them must jump
// several steps. With a default of 10240, that is at most 20480 positions.
TEST(StepScaleTest, TheTravelRunsFromNoStepToTheWholeProgramAndBackByPosition) {
    const auto default_steps = static_cast<std::int32_t>(kDefaultMaxSteps);
    const struct {
        std::int32_t steps;
        int positions;
    } cases[] = {
        {0, 0},
        {151, 151},
        {2 * default_steps, 2 * default_steps},
        {2 * default_steps + 1, 2 * default_steps},
        {kMaxEditorSteps, 2 * default_steps},
    };
    for (const auto& c : cases) {
        const StepScale scale(c.steps);
        ASSERT_EQ(scale.positions(), c.positions) << c.steps;
        EXPECT_EQ(scale.steps_at(0), 0) << c.steps;
        EXPECT_EQ(scale.steps_at(scale.positions()), c.steps) << c.steps;
        EXPECT_EQ(scale.position_of(c.steps), scale.positions()) << c.steps;
        EXPECT_EQ(scale.position_of(kMaxEditorSteps), scale.positions()) << "held at the end";
        // Strictly rising limits make each position distinct, and each must map back to itself.
        // The assertions are fatal so that one mistake does not report thousands of lines. With no
        // positions the loop does not run.
        for (int p = 0; p < scale.positions(); ++p) {
            ASSERT_LT(scale.steps_at(p), scale.steps_at(p + 1)) << c.steps << " at " << p;
            ASSERT_EQ(scale.position_of(scale.steps_at(p)), p) << c.steps;
            // A limit between two positions shows at the lower.
            ASSERT_EQ(scale.position_of(scale.steps_at(p + 1) - 1), p) << c.steps;
        }
    }
    // One step a position up to the default limit, however long the program.
    const StepScale whole(kMaxEditorSteps);
    for (const std::int32_t steps : {0, 1, 50, 4096, default_steps}) {
        EXPECT_EQ(whole.steps_at(steps), steps);
    }
}

TEST_F(EditorTest, AProgramThatRunsToTheLimitHasTheDefaultLimitMidSlider) {
    // Two million steps, of which the editor's turtle takes its limit.
    window_->set_program(
        tree(REPEAT_100,
             {tree(REPEAT_100, {tree(REPEAT_100, {tree(BLOCK, {tree(FWD_1), tree(LEFT_90)})})})}));
    EditorWindow* editor = open_editor();
    ASSERT_NE(editor, nullptr);
    QSlider* slider = editor->step_slider();
    // The program is longer than the editor allows, so the slider ends at the maximum limit and
    // not at the program's length.
    EXPECT_EQ(editor->step_scale().steps_at(slider->maximum()), kMaxEditorSteps);
    EXPECT_EQ(editor->step_limit(), kDefaultMaxSteps);
    // Multiplied out instead of divided, to avoid rounding. With 20480 positions and the default
    // at 10240: 30720 is at least 20480 and at most 40960.
    EXPECT_GE(slider->value() * 3, slider->maximum()) << "in the middle third";
    EXPECT_LE(slider->value() * 3, slider->maximum() * 2) << "in the middle third";

    // End to end, each position a larger limit, which the field shows.
    std::int32_t before = -1;
    for (int p = slider->minimum(); p <= slider->maximum(); ++p) {
        // There is no settle() in this loop: the limit and the field must follow within setValue()
        // itself.
        slider->setValue(p);
        ASSERT_GT(editor->step_limit(), before) << p;
        ASSERT_EQ(editor->step_edit()->text(), QString::number(editor->step_limit())) << p;
        before = editor->step_limit();
    }
    EXPECT_EQ(before, kMaxEditorSteps);
    slider->setValue(slider->minimum());
    EXPECT_EQ(editor->step_limit(), 0);

    // The field takes the limits between positions, and the slider goes to
    // the last position that does not pass them.
    for (const char* typed : {"10241", "123457", "1023999"}) {
        redraw(editor, QString::fromLatin1(typed));
        const std::int32_t limit = QByteArray(typed).toInt();
        EXPECT_EQ(editor->step_limit(), limit);
        EXPECT_LE(editor->step_scale().steps_at(slider->value()), limit) << typed;
        // Reading one position further is possible because all three typed limits lie below the
        // maximum, so the slider is not at its end.
        EXPECT_GT(editor->step_scale().steps_at(slider->value() + 1), limit) << typed;
    }
}

TEST_F(EditorTest, TheEditorsMenuSavesEpsAtItsLimitAndCtrlWClosesOnlyIt) {
    EditorWindow* editor = open_editor();
    ASSERT_NE(editor, nullptr);
    // A limit other than the default shows that the export takes the editor's own limit.
    redraw(editor, QStringLiteral("100"));
    ScratchDir dir;
    // The answer has no extension; the command must add .eps itself, as the read below expects.
    answer_files({dir.file("editor")});
    QAction* eps = menu_action(editor, res::kEngineMenu, res::kCmdSaveTurtleEps);
    ASSERT_NE(eps, nullptr);
    eps->trigger();
    settle();
    const std::string text = read_file(dir.file("editor.eps"));
    EXPECT_NE(text.find("/MAXSTEPS 100 def"), std::string::npos);
    EXPECT_STREQ(status_text(), "Sucessfully saved turtle PostScript.");

    // Ctrl+E breeds in a population window; pressed in an editor it must leave the editor open.
    press(editor, Qt::Key_E);
    EXPECT_EQ(editors().size(), 1u);
    press(editor, Qt::Key_W);
    EXPECT_TRUE(editors().empty());
    EXPECT_EQ(logo_windows().size(), 1u) << "only the editor closed";
    press(window_, Qt::Key_W);
    settle();
    EXPECT_TRUE(logo_windows().empty()) << "Ctrl+W closes a population window too";
}

TEST_F(EditorTest, AnEditorWithoutAProgramRefusesToPrintOrSave) {
    // Created directly, because the menu path always starts from a selected turtle and could not
    // give an editor an empty tree.
    EditorWindow* editor = EditorWindow::create(Tree());
    ASSERT_NE(editor, nullptr);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, kWindowPatienceMs));
    for (int id : {res::kCmdPrintTurtle, res::kCmdSaveTurtleEps}) {
        menu_action(editor, res::kEngineMenu, id)->trigger();
        settle();
    }
    // The order of the alerts follows the order of the commands in the loop: printing first, then
    // saving. Each has its own text for a missing program.
    EXPECT_EQ(alerts, (std::vector<std::string>{"FATAL, turtle expression is NULL!",
                                                "You must select a turtle to save."}));
    EXPECT_TRUE(file_requests.empty());
    EXPECT_EQ(drawing_ink(canvas_image(editor)).top, -1) << "only the band is drawn";
}
