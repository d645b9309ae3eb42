// The population window's grid: layout, hit tests, mouse rules, frames,
// scrolling and tooltips, through real Qt events on the real window.

#include "gui_fixture.h"
#include "platform/cell_grid.h"
#include "programs/ops.h"
#include "tests/support/tree_builder.h"
#include "ui/population_view.h"
#include "ui/population_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <filesystem>

namespace {

// Sends the event straight to the viewport widget, in viewport coordinates. These equal grid
// coordinates only while the grid is not scrolled.
void click(PopulationWindow* window, QPoint viewport_point, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseClick(window->view()->viewport(), button, keys, viewport_point);
}

// grab() renders the viewport at the time of the call, so the image shows the present state
// without waiting for a paint event.
QImage client_image(PopulationWindow* window) {
    return window->view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Drops the alpha byte, as at() does, so that a QColor and a pixel can be compared.
QRgb rgb(const QColor& color) {
    return color.rgb() & 0xFFFFFF;
}
QRgb at(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(LogoLayoutTest, ColumnsAreTheClientWidthOverTheCellPitch) {
    const struct {
        int width;
        // The width is divided by the pitch of 100 and rounded down, so 199 gives 1 and 200 gives
        // 2. Widths below one pitch, even 0, still give one column.
        int columns;
    } cases[] = {{0, 1}, {60, 1}, {99, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {1000, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(grid_columns(c.width), c.columns) << "width " << c.width;
    }
}

TEST(LogoLayoutTest, CellsStepByTheirPitchAndWrapAtTheColumnCount) {
    // A margin of 6 on both sides of an 88 pixel cell makes the pitch of 100. Cell 11 in 5 columns
    // is row 2, column 1, hence (106, 206).
    EXPECT_EQ(grid_cell_rect(0, 5), QRect(6, 6, 88, 88));
    EXPECT_EQ(grid_cell_rect(4, 5).topLeft(), QPoint(406, 6));
    EXPECT_EQ(grid_cell_rect(5, 5).topLeft(), QPoint(6, 106));
    EXPECT_EQ(grid_cell_rect(11, 5).topLeft(), QPoint(106, 206));
    // Twelve cells in 5 columns need 3 rows, the last one part filled.
    EXPECT_EQ(grid_height(12, 5), 300);
    // Right and bottom edges lie outside their cell; the gaps belong to none.
    const struct {
        QPoint p;
        // Cell 0 covers 6 to 93 both ways, so 94 already misses it. The point (206, 206) lies on
        // the place of index 12, which is past the last of 12 cells and so hits nothing.
        int cell;
    } hits[] = {{{6, 6}, 0},   {{93, 93}, 0},    {{94, 50}, -1},   {{50, 94}, -1}, {{5, 6}, -1},
                {{106, 6}, 1}, {{193, 206}, 11}, {{206, 206}, -1}, {{406, 106}, 9}};
    for (const auto& h : hits) {
        EXPECT_EQ(grid_hit_test(h.p, 12, 5), h.cell) << h.p.x() << "," << h.p.y();
    }
}

class LogoWindowTest : public GuiTest {};

TEST_F(LogoWindowTest, AWindowShowsTwelveLiversInFiveColumnsAndClicksSelect) {
    PopulationWindow* window = open_logo_window(12, QSize(560, 400));
    // The fixed click points below name the right cells only with 5 columns, so the test stops
    // here if the layout differs.
    ASSERT_EQ(window->columns(), 5);
    EXPECT_EQ(window->num_turtles(), 12);
    EXPECT_EQ(window->selected(), -1);
    for (int i = 0; i < 12; ++i) {
        EXPECT_NE(window->cur_pop()->lifers[i].program, nullptr);
        EXPECT_GE(window->cur_pop()->lifers[i].fitness, 0.0);
    }

    click(window, QPoint(6, 6));
    EXPECT_EQ(window->selected(), 0);
    click(window, QPoint(193, 206));
    EXPECT_EQ(window->selected(), 11);
    // A click in the gap is not ignored: it clears the selection.
    click(window, QPoint(94, 50));
    EXPECT_EQ(window->selected(), -1);
}

TEST_F(LogoWindowTest, FramesShowTheMarkAndTheRingShowsTheSelection) {
    PopulationWindow* window = open_logo_window(12, QSize(560, 400));
    QImage image = client_image(window);
    // The mark frame: on the cell's edge and one pixel outside it.
    EXPECT_EQ(at(image, 6, 6), rgb(kLiveFrame));
    // The frame is two pixels thick, one on the cell's edge and one outside it.
    EXPECT_EQ(at(image, 5, 5), rgb(kLiveFrame));
    EXPECT_EQ(at(image, 93, 93), rgb(kLiveFrame));
    EXPECT_EQ(at(image, 2, 2), 0xFFFFFFu);

    // One Shift click does two things: it selects cell 0, which brings the ring, and flips its
    // mark, which changes the frame.
    click(window, QPoint(50, 50), Qt::LeftButton, Qt::ShiftModifier);
    image = client_image(window);
    EXPECT_EQ(window->marks()[0] & kLiveMark, 0);
    EXPECT_EQ(at(image, 6, 6), rgb(kRetiredFrame));
    EXPECT_EQ(at(image, 2, 2), 0u) << "ring grown by 4";
    EXPECT_EQ(at(image, 3, 3), 0u) << "ring grown by 3";
    // White between ring and frame: going inwards from the corner, the ring takes 2 and 3, the gap
    // 4 and the frame 5 and 6.
    EXPECT_EQ(at(image, 4, 4), 0xFFFFFFu);
    EXPECT_EQ(at(image, 106, 6), rgb(kLiveFrame)) << "other cells keep their mark";

    // A named object, so it lasts to the end of the test and covers the grab below; a temporary
    // would be gone before it.
    const PopulationWindow::Busy busy(*window);
    window->view()->viewport()->repaint();
    EXPECT_EQ(at(client_image(window), 2, 2), 0xFFFFFFu) << "no ring while busy";
}

TEST_F(LogoWindowTest, ShiftClickFlipsTheMarkAndShiftDoubleClickLeavesIt) {
    PopulationWindow* window = open_logo_window(12, QSize(560, 400));
    const QPoint cell3(350, 50);
    click(window, cell3);
    EXPECT_EQ(window->selected(), 3);
    EXPECT_TRUE(window->marks()[3] & kLiveMark) << "a plain click only selects";

    click(window, cell3, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(window->marks()[3] & kLiveMark);
    click(window, cell3, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(window->marks()[3] & kLiveMark);

    // Through the window system, as a real double click arrives: press,
    // release, press, double click, release.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                       window->view()->viewport()->mapTo(window, cell3));
    // The double click must leave cell 3 selected and its mark as it was, although its first press
    // is by itself a Shift click.
    settle();
    EXPECT_EQ(window->selected(), 3);
    EXPECT_TRUE(window->marks()[3] & kLiveMark);
    // Looks at the whole population, so a flip that landed on some other cell is caught too.
    EXPECT_EQ(std::count_if(window->marks().begin(), window->marks().end(),
                            [](std::uint16_t m) { return !(m & kLiveMark); }),
              0);
}

TEST_F(LogoWindowTest, RightClickZoomsAndLeftClickGoesBack) {
    PopulationWindow* window = open_logo_window(12, QSize(560, 400));

    click(window, QPoint(100, 100), Qt::RightButton); // the gap between cells
    EXPECT_EQ(window->showing_grid(), true);
    EXPECT_EQ(window->selected(), -1);

    // Must come before the click on the next line, which selects cell 1 and would make this call
    // act on that lifer.
    window->set_program(nullptr); // nothing selected: nothing to replace
    click(window, QPoint(150, 50));
    // The turn comes before the step, so the line is vertical where FWD_10 alone draws a
    // horizontal one.
    window->set_program(tree(BLOCK, {node(RIGHT_90), node(FWD_10)}));
    click(window, QPoint(150, 50), Qt::RightButton);
    EXPECT_EQ(window->showing_grid(), false);
    EXPECT_EQ(window->selected(), 1);
    EXPECT_EQ(window->zoom_program(), window->cur_pop()->lifers[1].program);

    // A vertical line fitted to the whole client: the bounds are 4 wide, so
    // it runs down the middle.
    QImage zoom = client_image(window);
    const int middle = zoom.width() / 2;
    EXPECT_EQ(at(zoom, middle, zoom.height() / 2), 0u);
    EXPECT_EQ(at(zoom, 10, zoom.height() / 2), 0xFFFFFFu);

    // In grid terms this point is the empty place of index 14. Were the click also handled as one
    // on the grid, it would clear the selection checked below.
    click(window, QPoint(450, 250)); // anywhere: back to the grid
    EXPECT_EQ(window->showing_grid(), true);
    EXPECT_EQ(window->selected(), 1) << "going back does not change the selection";
}

TEST_F(LogoWindowTest, TheZoomViewFollowsTheLiferWhenItsProgramIsReplaced) {
    PopulationWindow* window = open_logo_window(12, QSize(560, 400));
    // The right click selects cell 0 as well as zooming it, and set_program() below acts on that
    // selection.
    click(window, QPoint(50, 50), Qt::RightButton);
    ASSERT_EQ(window->showing_grid(), false);
    // The zoomed tree is freed here; painting it would read released memory.
    window->set_program(tree(FWD_10));
    const QImage zoom = client_image(window);
    EXPECT_EQ(window->zoom_program(), window->cur_pop()->lifers[0].program);
    // A horizontal line through the middle of the client, as FWD_10 draws.
    const QPoint ink = first_ink(zoom);
    EXPECT_EQ(ink.y(), zoom.height() / 2);
}

TEST_F(LogoWindowTest, AForwardLineThroughTheStartIsDrawnAcrossTheMiddleOfItsCell) {
    PopulationWindow* window = open_logo_window(12, QSize(560, 400));
    click(window, QPoint(50, 150)); // cell 5
    window->set_program(tree(FWD_10));
    // The picture has its own coordinates from (0, 0), without the cell's place in the grid. Row
    // 44 is the middle of its 88 rows.
    const QImage& picture = window->cell_pictures()[5];
    int ink = 0;
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            if (at(picture, x, y) != 0xFFFFFFu) {
                // Ink on any other row fails, so the line must be exactly one pixel thick, with no
                // smoothed edges.
                EXPECT_EQ(y, 44) << "ink at " << x << "," << y;
                ++ink;
            }
        }
    }
    EXPECT_GT(ink, 60);
    // The fitness is stored with the picture: 10 forward at a weight of 0.5.
    EXPECT_NEAR(window->cur_pop()->lifers[5].fitness, 10 * 0.002 * 0.5, 1e-6);
    // The cell shows it, inside its frame.
    EXPECT_EQ(at(client_image(window), 6 + 40, 106 + 44), 0u);
}

TEST_F(LogoWindowTest, GridPicturesKeepTheProgramsColours) {
    PopulationWindow* window = open_logo_window(12, QSize(560, 400));
    click(window, QPoint(50, 50));
    // The colour nodes stand before the step because they affect only what is drawn after them.
    // Blue is never set and is expected to be 0.
    window->set_program(tree(BLOCK, {node(RED_64), node(GRN_32), node(FWD_10)}));
    const QPoint ink = first_ink(window->cell_pictures()[0]);
    // Without ink there is no valid point to read, so the test must stop before the pixel lookup.
    ASSERT_NE(ink, QPoint(-1, -1));
    EXPECT_EQ(at(window->cell_pictures()[0], ink.x(), ink.y()), qRgb(64, 32, 0) & 0xFFFFFFu);
}

TEST_F(LogoWindowTest, TheGridScrollsWhenItsRowsDoNotFit) {
    PopulationWindow* window = open_logo_window(48, QSize(560, 300));
    QScrollBar* bar = window->view()->verticalScrollBar();
    ASSERT_EQ(window->columns(), 5);
    // 48 cells in 5 columns take 10 rows, 1000 pixels in all; the bar covers what the viewport
    // cannot show.
    EXPECT_EQ(bar->maximum(), 1000 - window->view()->viewport()->height());

    bar->setValue(bar->maximum());
    const int scroll = bar->value();
    // Cell 47 is in column 2 of row 9: grid (206, 906).
    click(window, QPoint(210, 906 - scroll + 5));
    EXPECT_EQ(window->selected(), 47);
    // cell_rect() does not move with the scroll bar, which is why the click above and the pixel
    // below subtract the scroll themselves.
    EXPECT_EQ(window->cell_rect(0).topLeft(), QPoint(6, 6)) << "geometry stays in grid terms";
    const QImage image = client_image(window);
    EXPECT_EQ(at(image, 206 - 4, 906 - scroll - 4), 0u) << "the ring is drawn where the cell is";

    // At this width 10 or more columns fit, so the 48 cells need only 5 rows, 500 pixels, and the
    // added height has room for them.
    window->resize(1100, window->height() + 400);
    settle();
    EXPECT_EQ(bar->maximum(), 0) << "a grid that fits does not scroll";
}

TEST_F(LogoWindowTest, HoveringOverACellShowsItsFitnessAndSize) {
    PopulationWindow* window = open_logo_window(12, QSize(560, 400));
    click(window, QPoint(250, 50));
    window->set_program(tree(BLOCK, {node(FWD_100), node(RIGHT_90), node(FWD_100)}));
    // Written by hand after set_program() so that the tooltip's scaled figure is known. The node
    // count of 4 is the block and its three children.
    window->cur_pop()->lifers[2].scaled_fitness = 0.25;
    click(window, QPoint(250, 50), Qt::LeftButton, Qt::ShiftModifier); // retires it
    EXPECT_EQ(window->cell_tool_tip(2),
              QStringLiteral("Turtle 2, retired\nFitness 0.2030 (scaled 0.2500)\n4 nodes"));

    QWidget* viewport = window->view()->viewport();
    // The help event is built and sent directly, so the test need not wait for the hover delay. It
    // carries the same point in local and global terms.
    QHelpEvent over_cell(QEvent::ToolTip, QPoint(250, 50), viewport->mapToGlobal(QPoint(250, 50)));
    QCoreApplication::sendEvent(viewport, &over_cell);
    EXPECT_EQ(QToolTip::text(), window->cell_tool_tip(2));
    // x = 97 lies between cell 0, which ends at 93, and cell 1, which starts at 106.
    QHelpEvent over_gap(QEvent::ToolTip, QPoint(97, 50), viewport->mapToGlobal(QPoint(97, 50)));
    QCoreApplication::sendEvent(viewport, &over_gap);
    EXPECT_FALSE(over_gap.isAccepted());
    // Qt takes a tooltip down after a short delay, so the test polls; the minute is only an upper
    // limit.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 60000))
        << "the tooltip stays up over the gap";
}

TEST_F(LogoWindowTest, ClosingOneWindowLeavesAnotherWorking) {
    PopulationWindow* first = open_logo_window(12, QSize(560, 400));
    PopulationWindow* second = open_logo_window(16, QSize(560, 400));
    // A QPointer turns null when its object is destroyed. After close() the plain pointer may
    // dangle, so only this one is looked at.
    QPointer<PopulationWindow> closed = first;
    first->close();
    settle();
    EXPECT_TRUE(closed.isNull()) << "closing releases the window and its populations";
    ASSERT_EQ(logo_windows().size(), 1u);

    click(second, QPoint(50, 150));
    EXPECT_EQ(second->selected(), 5);
    second->set_program(tree(FWD_10));
    // Makes the pictures again with the first window gone; the line in cell 5 must still come out
    // on row 44.
    second->make_pop_picts();
    EXPECT_EQ(first_ink(second->cell_pictures()[5]).y(), 44);
}

TEST_F(LogoWindowTest, ANewWindowFillsTheWorkAreaInsetByFive) {
    PopulationWindow* window = PopulationWindow::create(params_of_size(8));
    ASSERT_NE(window, nullptr);
    const QRect work_area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(PopulationWindow::placement(), work_area.adjusted(5, 5, -5, -5));
    EXPECT_EQ(window->geometry(), PopulationWindow::placement());
    // The session's name, then the window's title.
    const QString session =
        QString::fromStdString(std::filesystem::path(window->session_path()).stem().string());
    EXPECT_EQ(window->windowTitle(), session + QStringLiteral(" \u2014 Zorvane Logo Window"));
    EXPECT_FALSE(window->isVisible()) << "the caller shows it";
    EXPECT_EQ(window->busy(), false);
    EXPECT_EQ(window->showing_grid(), true);
    EXPECT_EQ(window->turtle_start().max_steps, 10240);
    // The window was never shown or closed, so the test has to delete it itself.
    delete window;
}
