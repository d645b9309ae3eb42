// Each dialog offers the answer it was last given, held in the run's one set
// of remembered choices, and its first offer again once that set is reset.

#include "gui_fixture.h"
#include "resources/ids.h"
#include "ui/animation_export.h"
#include "ui/image_export.h"
#include "ui/metafile_export.h"
#include "ui/print_turtle.h"
#include "ui/remembered_choices.h"
#include "ui/settings_dialog.h"

#include <functional>

namespace {

class RememberedChoicesTest : public GuiTest {
protected:
    // What the dialog's field shows when run opens it; it is then dismissed.
    QString offered(const std::function<void()>& run, int field) {
        QString shown;
        answer_dialogs([&](ModalDialog& dialog) {
            shown = dialog.text(field);
            dialog.press(res::kCmdCancel);
        });
        run();
        return shown;
    }
};

TEST_F(RememberedChoicesTest, ADialogOffersItsLastAnswerUntilReset) {
    const struct {
        const char* name;
        std::function<void()> run;
        int field;
        const char* answer;
        const char* first_offer;
    } cases[] = {
        {"Image Size", [] { run_image_size_dialog(nullptr); }, res::kEditImageWidth, "300", "512"},
        {"Turtle Animation", [] { run_animation_dialog(nullptr); }, res::kEditAnimationDuration,
         "7", "5"},
        {"Enhanced Metafile Mapping", [] { run_metafile_dialog(nullptr); }, res::kEditPenSize, "3",
         "1"},
        {"Print Pensize", [] { run_print_pen_dialog(nullptr); }, res::kEditPenSize, "2", "0"},
        {"Population Settings", [] { run_population_dialog(nullptr); }, res::kEditDepth, "6", "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(offered(c.run, c.field), QString::fromUtf8(c.first_offer));
        answer_dialogs([&](ModalDialog& dialog) {
            dialog.set_text(c.field, QString::fromUtf8(c.answer));
            dialog.press(res::kCmdOk);
        });
        c.run();
        EXPECT_EQ(offered(c.run, c.field), QString::fromUtf8(c.answer)) << "remembered";
        EXPECT_EQ(offered(c.run, c.field), QString::fromUtf8(c.answer)) << "Cancel keeps it";
        remembered_choices().reset();
        EXPECT_EQ(offered(c.run, c.field), QString::fromUtf8(c.first_offer)) << "after reset";
    }
}

} // namespace
