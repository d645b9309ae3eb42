// The population window from the keyboard: the arrows move the selection,
// Space flips its mark, Enter zooms and Escape goes back, the page keys
// scroll; and how a retired cell looks besides its frame colour.

#include "command_fixture.h"
#include "platform/cell_grid.h"
#include "programs/ops.h"
#include "tests/support/tree_builder.h"
#include "ui/population_status_bar.h"

#include <QScrollBar>
#include <QTest>

namespace {

// Adds the two ends of each test here: key() puts a press in at the window, client() takes out the
// pixels that result.
class KeyboardTest : public CommandTest {
protected:
    // A key as the user presses it: to the window, which hands it to the
    // widget with the focus.
    void key(Qt::Key k) {
        // A key sent to the window reaches a widget only through the focus, so the window must be
        // active first. A failed ASSERT leaves only key(), and the calling test goes on without
        // the press.
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_, kWindowPatienceMs));
        QTest::keyClick(window_->windowHandle(), k);
        settle();
    }

    // The image starts at the viewport's corner, not the grid's. Once the grid has scrolled, the
    // scroll bar's value must be taken off a cell's y before reading a pixel.
    QImage client() const {
        return window_->view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// An RGB32 pixel reads back with its alpha byte set; masking it lets black compare equal to 0u.
QRgb at(const QImage& image, QPoint p) {
    return image.pixel(p) & 0xFFFFFF;
}

TEST_F(KeyboardTest, ArrowsMoveTheSelectionWithinTheGridAndShowItsRing) {
    open_window(); // 12 lifers in 4 columns
    // Left and Right step by 1, Up and Down by the 4 columns. Left from 4 gives 3, so a row's end
    // is no barrier. A step outside 0 to 11 leaves the selection alone: Up from 3 would be -1,
    // Down from 11 would be 15.
    const struct {
        Qt::Key key;
        int selected;
    } steps[] = {
        {Qt::Key_Right, 0}, // none selected: the first cell
        {Qt::Key_Right, 1},  {Qt::Key_Down, 5},  {Qt::Key_Left, 4},
        {Qt::Key_Left, 3},   {Qt::Key_Up, 3}, // off the top: not taken
        {Qt::Key_Down, 7},   {Qt::Key_Down, 11}, {Qt::Key_Down, 11},
        {Qt::Key_Right, 11}, {Qt::Key_Up, 7},
    };
    for (const auto& step : steps) {
        key(step.key);
        EXPECT_EQ(window_->selected(), step.selected) << "after key " << step.key;
    }
    const QRect cell = window_->cell_rect(7);
    const QImage image = client();
    EXPECT_EQ(at(image, cell.topLeft() - QPoint(4, 4)), 0u) << "the ring round cell 7";
    // Cell 11 was selected just before 7, so white here shows that its ring was wiped when the
    // selection moved on.
    EXPECT_EQ(at(image, window_->cell_rect(11).topLeft() - QPoint(4, 4)), 0xFFFFFFu);
}

TEST_F(KeyboardTest, SpaceFlipsTheMarkAndEnterAndEscapeGoIntoAndOutOfTheZoom) {
    open_window();
    key(Qt::Key_Space);
    EXPECT_EQ(window_->selected(), -1) << "nothing selected: nothing flips";
    EXPECT_EQ(window_->status_bar()->counts_text().toStdString(), "12 live, 0 retired");
    // The first Right only selects cell 0; the second brings the selection to cell 1, whose mark
    // Space then flips.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    EXPECT_FALSE(window_->marks()[1] & kLiveMark);
    EXPECT_EQ(window_->status_bar()->counts_text().toStdString(), "11 live, 1 retired");
    // Back to live, so that a Space wrongly taken in the zoom view below would show as a cleared
    // bit.
    key(Qt::Key_Space);
    EXPECT_TRUE(window_->marks()[1] & kLiveMark);

    key(Qt::Key_Return);
    ASSERT_FALSE(window_->showing_grid());
    // Addresses are compared, not programs: the zoom must refer to lifer 1's own slot.
    EXPECT_EQ(&window_->zoom_program(), &window_->cur_pop()->lifers[1].program);
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    EXPECT_EQ(window_->selected(), 1) << "the zoom view takes no moves";
    EXPECT_TRUE(window_->marks()[1] & kLiveMark);
    key(Qt::Key_Escape);
    EXPECT_TRUE(window_->showing_grid());
    key(Qt::Key_Enter);
    EXPECT_FALSE(window_->showing_grid()) << "the keypad's Enter zooms too";
}

TEST_F(KeyboardTest, PageKeysScrollAndTheSelectionIsScrolledIntoView) {
    window_ = open_logo_window(48, QSize(400, 300)); // 3 rows fit
    ASSERT_NE(window_, nullptr);
    // Read rather than assumed, since the scroll bar narrows the client. With 3 columns the last
    // row is 47 / 3 = 15 and its first cell is 45.
    const int columns = window_->columns(); // less the scroll bar's width
    QScrollBar* bar = window_->view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    key(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    key(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->pageStep());
    key(Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0);

    key(Qt::Key_Right); // cell 0
    const int last_row = (48 - 1) / columns;
    for (int row = 1; row <= last_row; ++row) {
        // Down keeps to the first column, which has a cell in the last row even when that row is
        // part filled.
        key(Qt::Key_Down);
    }
    ASSERT_EQ(window_->selected(), last_row * columns);
    const int height = window_->view()->viewport()->height();
    const QRect cell = window_->cell_rect(last_row * columns);
    EXPECT_LE(bar->value(), cell.top() - 4);
    // QRect's bottom() is the last row inside, and the ring's outer line lies 4 below it, so the
    // view must end at least 5 below. For a cell with its top at 1506, bottom() is 1593 and the
    // ring ends at 1597.
    EXPECT_GE(bar->value() + height, cell.bottom() + 5) << "the ring in view";
    const QPoint ring = cell.topLeft() - QPoint(4, 4) - QPoint(0, bar->value());
    EXPECT_EQ(at(client(), ring), 0u);
}

TEST_F(KeyboardTest, ARetiredCellsPictureIsPaleAndHatchedBesidesItsFrame) {
    open_window();
    click_cell(5);
    window_->set_program(tree(FWD_10)); // a black line across the middle of the cell
    const QPoint line = window_->cell_rect(5).topLeft() + QPoint(40, 44);
    EXPECT_EQ(at(client(), line), 0u);

    key(Qt::Key_Space);
    const QImage image = client();
    const QRgb pale = at(image, line);
    EXPECT_NE(pale, 0u);
    EXPECT_NE(pale, 0xFFFFFFu);
    EXPECT_GT(qRed(pale), 100) << "the line is washed pale";
    int hatched = 0;
    // One pixel is taken off each side to leave out the frame on the cell's edge; 86 x 86 pixels
    // remain to be searched for the hatch grey.
    const QRect inside = window_->cell_rect(5).adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            hatched += at(image, QPoint(x, y)) == (qRgb(150, 150, 150) & 0xFFFFFF);
        }
    }
    EXPECT_GT(hatched, 200) << "hatch lines across the cell";
    EXPECT_EQ(at(image, window_->cell_rect(5).topLeft()), qRgb(255, 96, 96) & 0xFFFFFF)
        << "the frame keeps its colour";
}

} // namespace
