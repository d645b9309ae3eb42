// Copy and Paste in a population window: every flavour Copy puts on the
// clipboard, and Paste reading text back onto the selected lifer.

#include "command_fixture.h"
#include "interp/recording_surface.h"
#include "output/metafile.h"
#include "platform/clipboard.h"
#include "platform/fitted_picture.h"
#include "programs/ops.h"
#include "programs/tree_check.h"
#include "programs/writer.h"
#include "resources/ids.h"
#include "tests/output/emf_records.h"
#include "tests/support/tree_builder.h"
#include "ui/turtle_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdlib>

namespace {

class ClipboardTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        QGuiApplication::clipboard()->clear();
        open_window();
        click_cell(6);
        // Twice as wide as tall, so a stretch and a fit differ.
        window_->set_program(tree(BLOCK, {node(FWD_100), node(LEFT_90), node(RED_64), node(FWD_50),
                                          node(LEFT_90), node(FWD_100)}));
    }
    const ExprNode* program(int i) const { return window_->cur_pop()->lifers[i].program; }
};

std::vector<std::uint8_t> bytes_of(const QByteArray& data) {
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

} // namespace

TEST_F(ClipboardTest, CopyPutsTheTextTheMetafileFlavoursAndAnImageOnTheClipboard) {
    press(window_, Qt::Key_C);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    char* text = expr_to_text(program(6));
    EXPECT_EQ(data->text().toStdString(), text);
    std::free(text);

    const QByteArray emf = data->data(QString::fromLatin1(kEmfMimeTypes[0]));
    for (const char* type : kEmfMimeTypes) {
        EXPECT_EQ(data->data(QString::fromLatin1(type)), emf) << type;
    }
    const EmfContent content = read_emf(bytes_of(emf));
    ASSERT_EQ(content.error, "");
    EXPECT_EQ(content.map_mode, 2) << "LoMetric";
    // Stretched: the bounds span 20320 units both across and down.
    const Rect bounds = run_turtle(nullptr, TurtleStart{}, program(6), RunMode::Measure).bounds;
    TurtleStart stretched;
    stretched.x_scale = kClipboardSpan / (bounds.right - bounds.left);
    stretched.y_scale = kClipboardSpan / (bounds.bottom - bounds.top);
    RecordingSurface surface;
    run_turtle(&surface, stretched, program(6), RunMode::Draw);
    EXPECT_EQ(content.calls, surface.calls);

    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(kClipboardImageSide, kClipboardImageSide));
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
              fitted_image(TurtleStart{}, program(6), image.size()));
    // Also stretched: the bounds [-2, -52, 102, 2] over 512 x 512 are 4.92 px
    // per unit across and 9.48 down, with (0, 0) at (9.85, 18.96). The black
    // leg runs along row 19 from x 10 to 502, the red ones down column 502 to
    // row 493 and back along that row; the side at x 10 stays open.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int x = 11; x <= 501; ++x) {
        EXPECT_EQ(rgb.pixel(x, 19), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(rgb.pixel(x, 18), white) << x;
        EXPECT_EQ(rgb.pixel(x, 20), white) << x;
        EXPECT_EQ(rgb.pixel(x, 493), qRgb(64, 0, 0)) << x;
    }
    for (int y = 20; y <= 492; ++y) {
        EXPECT_EQ(rgb.pixel(502, y), qRgb(64, 0, 0)) << y;
        EXPECT_EQ(rgb.pixel(501, y), white) << y;
        EXPECT_EQ(rgb.pixel(10, y), white) << y;
    }
}

TEST_F(ClipboardTest, CopyThenPasteOnAnotherCellGivesItAnEqualProgram) {
    ASSERT_TRUE(choose(res::kCmdCopy));
    click_cell(2);
    press(window_, Qt::Key_V);
    EXPECT_TRUE(trees_equal(program(2), program(6)));
    std::string why;
    EXPECT_TRUE(check_tree(program(2), &window_->cur_pop()->lifers[2].program, &why)) << why;
    EXPECT_EQ(window_->cell_pictures()[2], window_->cell_pictures()[6]);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ClipboardTest, PasteTakesTextAfterOtherWordsAndRefusesTextWithoutAProgram) {
    click_cell(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("my turtle: ( REPEAT_3 ( FWD_10 ) )"));
    ASSERT_TRUE(choose(res::kCmdPaste));
    ExprTree expected = tree(REPEAT_3, {node(FWD_10)});
    EXPECT_TRUE(trees_equal(program(1), expected.get()));
    EXPECT_TRUE(alerts.empty());

    QGuiApplication::clipboard()->setText(QStringLiteral("FWD_10 without parentheses"));
    const std::string before = program_text(program(1));
    press(window_, Qt::Key_V);
    EXPECT_EQ(alerts, std::vector<std::string>{
                          "Could not parse expression on Clipboard. It does not appear to be a "
                          "valid Zorvane program."});
    EXPECT_EQ(program_text(program(1)), before);

    // A picture alone: nothing happens and nothing is said.
    alerts.clear();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    press(window_, Qt::Key_V);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(program_text(program(1)), before);
}
