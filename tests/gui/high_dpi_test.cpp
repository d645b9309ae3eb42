// The pictures at the screen's device pixel ratio. The ctest run of these
// tests under QT_SCALE_FACTOR=2 is the one that matters; at scale 1 they
// hold as well, with one device pixel to the logical one.

#include "command_fixture.h"
#include "platform/cell_grid.h"
#include "programs/ops.h"
#include "resources/ids.h"
#include "tests/support/tree_builder.h"

#include <QTest>
#include <cmath>

namespace {

class HighDpiTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    }

    double ratio = 1;
};

QImage device_image(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect on_device(const QRect& logical, double ratio) {
    const auto d = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    return QRect(d(logical.left()), d(logical.top()), d(logical.width()), d(logical.height()));
}

TEST_F(HighDpiTest, CellsZoomAndEditorDrawInDevicePixelsAndFitnessStays) {
    // Small enough for the offscreen screen at scale 2 (400 x 300 logical).
    window_ = open_logo_window(12, QSize(300, 200));
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(window_->view()->viewport()->devicePixelRatioF(), ratio);
    click_cell(1);
    window_->set_program(tree(FWD_10)); // a line across the middle
    EXPECT_NEAR(window_->cur_pop()->lifers[1].fitness, 10 * 0.002 * 0.5, 1e-6)
        << "fitness comes from the 88-pixel raster at any ratio";
    EXPECT_EQ(window_->cell_pictures()[1].size(), QSize(88, 88));

    const QImage grid = device_image(window_->view()->viewport());
    const QRect cell = on_device(window_->cell_rect(1), ratio);
    EXPECT_EQ(cell.size(), QSize(88, 88) * ratio);
    EXPECT_EQ(grid.pixel(cell.topLeft()) & 0xFFFFFF, kLiveFrame.rgb() & 0xFFFFFF);
    const int in = static_cast<int>(2 * ratio);
    const QRect inside = cell.adjusted(in, in, -in, -in);
    EXPECT_EQ(inked_lines(grid, inside, true), 1) << "one device row, not one blown up";
    EXPECT_GE(inked_lines(grid, inside, false), 60 * ratio);

    // The zoom view, of a vertical line.
    window_->set_program(tree(BLOCK, {tree(RIGHT_90), tree(FWD_10)}));
    QTest::mouseClick(window_->view()->viewport(), Qt::RightButton, Qt::NoModifier,
                      window_->cell_rect(1).center());
    ASSERT_FALSE(window_->showing_grid());
    const QImage zoom = device_image(window_->view()->viewport());
    EXPECT_EQ(inked_lines(zoom, zoom.rect(), false), 1);
    EXPECT_GE(inked_lines(zoom, zoom.rect(), true), zoom.height() / 2);

    // The editor, of the same line, below its control band.
    window_->send_command(res::kCmdEditTurtle);
    settle();
    ASSERT_EQ(editor_windows().size(), 1u);
    EditorWindow* editor = editor_windows()[0];
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, kWindowPatienceMs));
    const QImage canvas = device_image(editor->canvas());
    const QRect picture(0, static_cast<int>((kEditorDrawTop + 2) * ratio), canvas.width(),
                        canvas.height() - static_cast<int>((kEditorDrawTop + 2) * ratio));
    EXPECT_EQ(inked_lines(canvas, picture, false), 1);
    EXPECT_GE(inked_lines(canvas, picture, true), picture.height() / 2);
}

} // namespace
