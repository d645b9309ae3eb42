/*
 * Splits the work between a scrolling view and the window that holds the state. The view turns
 * mouse, key and tooltip events into grid coordinates and window calls, and the window changes
 * selection, marks or zoom and asks for redraws. One flag, show_grid_, decides between the
 * scrolled grid and the unscrolled zoom view. Handlers that may flip it compare it before and
 * after, and call relayout() on a change because the scroll range differs. Painting comes back
 * through the window's paint().
 */
#include "ui/population_view.h"

#include "platform/favourite_star.h"
#include "platform/sharp_picture.h"
#include "ui/population_window.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace zorvane {

PopulationView::PopulationView(PopulationWindow& window)
    : QAbstractScrollArea(&window), window_(window) {
    setFrameShape(QFrame::NoFrame);
    // Never needed, since the number of columns is worked out from the viewport's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kCellPitch / 4);
    // Qt then doesn't clear the background, so paint() must cover the whole area itself; its white
    // fill does.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setObjectName(QStringLiteral("logo_grid"));
    setFocusPolicy(Qt::StrongFocus);
}

// The zoom view fills the viewport and doesn't scroll, so its offset is 0.
int PopulationView::scroll_offset() const {
    return window_.show_grid_ ? verticalScrollBar()->value() : 0;
}

// With the bar at 200, a click at y 30 is at y 230 in the grid. update_grid_rect() goes the other
// way.
QPoint PopulationView::to_grid(QPoint viewport_point) const {
    return viewport_point + QPoint(0, scroll_offset());
}

void PopulationView::update_grid_rect(const QRect& grid_rect) {
    viewport()->update(grid_rect.translated(0, -scroll_offset()));
}

void PopulationView::relayout() {
    // Must come first: the grid's height below depends on the column count set here.
    window_.lay_out(viewport()->width());
    QScrollBar* bar = verticalScrollBar();
    if (window_.show_grid_) {
        bar->setRange(0, std::max(0, grid_height(window_.num_turtles(), window_.columns_) -
                                         viewport()->height()));
        bar->setPageStep(viewport()->height());
        // Set after the range, because a scroll bar cuts a value to its current range. This brings
        // the grid back to where it was before a zoom.
        bar->setValue(grid_scroll_);
    } else {
        bar->setRange(0, 0);
    }
    viewport()->update();
}

// Scrolls no further than needed, and not at all when the rectangle is in view. With a height of
// 400 and the bar at 100, a bottom edge at 549 gives 549 + 1 - 400 = 150; the 1 is there because
// QRect::bottom() is the last row inside.
void PopulationView::scroll_to(const QRect& grid_rect) {
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int height = viewport()->height();
    if (grid_rect.top() < top) {
        bar->setValue(grid_rect.top());
    } else if (grid_rect.bottom() >= top + height) {
        bar->setValue(grid_rect.bottom() + 1 - height);
    }
}

void PopulationView::paintEvent(QPaintEvent* event) {
    window_.paint(viewport(), event->rect(), scroll_offset());
}

void PopulationView::resizeEvent(QResizeEvent*) {
    relayout();
}

void PopulationView::scrollContentsBy(int, int) {
    // relayout() empties the range for the zoom view, which moves the bar to 0 and calls this.
    // Storing that 0 would lose the grid's place.
    if (window_.show_grid_) {
        grid_scroll_ = verticalScrollBar()->value();
    }
    viewport()->update();
}

// A double click arrives as a press, a release and a double-click event. A
// left one counts as a second press: a Shift-double-click flips a mark twice
// and leaves it as it was. A right one is not: its first press zoomed, and a
// second would flip the mark of the cell under the zoom view.
void PopulationView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        mousePressEvent(event);
    }
}

void PopulationView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        return;
    }
    const bool was_grid = window_.show_grid_;
    window_.press(event->button() == Qt::LeftButton ? PopulationWindow::Button::Left
                                                    : PopulationWindow::Button::Right,
                  event->modifiers() & Qt::ShiftModifier, to_grid(event->position().toPoint()));
    if (was_grid != window_.show_grid_) {
        relayout();
    }
}

void PopulationView::keyPressEvent(QKeyEvent* event) {
    const bool was_grid = window_.show_grid_;
    QScrollBar* bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Left:
        window_.move_selection(-1);
        break;
    case Qt::Key_Right:
        window_.move_selection(1);
        break;
    case Qt::Key_Up:
        // Up and Down move by a whole row of columns_ cells; move_selection() ignores a step that
        // leaves the population.
        window_.move_selection(-window_.columns_);
        break;
    case Qt::Key_Down:
        window_.move_selection(window_.columns_);
        break;
    case Qt::Key_Space:
        window_.flip_selected_mark();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        window_.zoom_selected();
        break;
    case Qt::Key_Escape:
        window_.leave_zoom();
        break;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        // Returns at once, since a key passed to the base class changes neither zoom nor selection
        // here.
        return;
    }
    if (was_grid != window_.show_grid_) {
        relayout();
    }
    // Qt numbers the four arrow keys in a row from Key_Left to Key_Down, so the range test picks
    // just these. Page, Home and End keys scroll freely and must not be pulled back to the
    // selected cell.
    if (window_.show_grid_ && window_.selected() >= 0 && event->key() >= Qt::Key_Left &&
        event->key() <= Qt::Key_Down) {
        scroll_to(window_.cell_rect(window_.selected())
                      .adjusted(-kCellOrigin, -kCellOrigin, kCellOrigin, kCellOrigin));
    }
}

bool PopulationView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Cells have tooltips only in the grid; in the zoom view -1 takes the same way as a point
        // between cells.
        const int i = window_.show_grid_ ? window_.hit_test(to_grid(help->pos())) : -1;
        if (i < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), window_.cell_tool_tip(i), viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PopulationWindow::lay_out(int client_width) {
    columns_ = static_cast<std::int16_t>(grid_columns(client_width));
}

// The grid view only copies cell pictures and draws frames; the zoom view
// runs the zoomed program fitted to the client.
void PopulationWindow::paint(QPaintDevice* device, const QRect& area, int scroll) {
    QPainter painter(device);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    const qreal ratio = device->devicePixelRatioF();
    if (!show_grid_) {
        // Without a program the zoom view stays white.
        if (const Tree& program = zoom_program()) {
            draw_fitted_sharp(painter, ratio, session_->turtle(), program,
                              QRectF(0, 0, device->width(), device->height()));
        }
        return;
    }
    // From here on drawing is in grid coordinates, so the area to repaint moves the opposite way:
    // at scroll 200, viewport rows 0 to 99 are grid rows 200 to 299.
    painter.translate(0, -scroll);
    const QRect grid_area = area.translated(0, scroll);
    for (int i = 0; i < num_turtles(); ++i) {
        const QRect cell = cell_rect(i);
        // The extra pixel on each side also repaints a cell when only the strip right next to it
        // is dirty. A cell whose picture isn't made yet is skipped.
        if (cell.adjusted(-1, -1, 1, 1).intersects(grid_area) && !cell_pictures_[i].isNull()) {
            paint_cell(painter, cell, shown_picture(i, ratio),
                       session_->live(i) ? CellMark::Live : CellMark::Retired);
        }
    }
    // Drawn after all cells so that none covers it.
    if (!busy_ && selected() >= 0) {
        paint_selection_ring(painter, cell_rect(selected()));
    }
    // A second pass puts the stars above both the cells and the ring. It tests the star's own
    // rectangle, not the cell's.
    for (int i = 0; i < num_turtles(); ++i) {
        if (favourite_star_rect(cell_rect(i)).intersects(grid_area) && session_->is_favourite(i)) {
            paint_favourite_star(painter, cell_rect(i));
        }
    }
}

// Made anew whenever the cell raster was drawn again: taking its bits for
// drawing changes the raster's cache key.
const QImage& PopulationWindow::shown_picture(int i, qreal ratio) {
    if (ratio <= 1) {
        return cell_pictures_[i];
    }
    sharp_cells_.resize(cell_pictures_.size());
    SharpCell& sharp = sharp_cells_[static_cast<std::size_t>(i)];
    const qint64 key = cell_pictures_[i].cacheKey();
    // The ratio is compared as well, because moving the window to a screen with another scale
    // leaves the raster's key unchanged.
    if (sharp.raster_key != key || sharp.picture.devicePixelRatio() != ratio) {
        sharp.picture = sharp_cell_picture(cur_pop()->lifers[i].program, ratio);
        sharp.raster_key = key;
    }
    return sharp.picture;
}

// A selection or a mark that changes is written to the session as it
// changes.
void PopulationWindow::press(Button button, bool shift, QPoint p) {
    const int i = hit_test(p);
    // In the grid a press outside the cells gives -1 and so clears the selection; in the zoom view
    // the selection is left alone.
    if (i != selected() && show_grid_) {
        select(i);
    }
    // A left press only leaves the zoom view, even with Shift held, so it can't flip a mark by
    // accident.
    if (!show_grid_ && button == Button::Left) {
        leave_zoom();
        return;
    }
    if (i == -1) {
        return;
    }
    if (button == Button::Right && show_grid_) {
        zoom_selected(); // the cell just selected
        return;
    }
    if (selected() == -1) {
        return;
    }
    if (shift) {
        session_->flip_mark(i);
    }
}

// Redraws just the cell that loses the ring and the one that gets it. An index of -1 selects
// nothing.
void PopulationWindow::select(int i) {
    if (selected() >= 0) {
        invalidate_cell(selected());
    }
    session_->select(i);
    if (i >= 0) {
        invalidate_cell(i);
    }
    write_session();
}

void PopulationWindow::move_selection(int step) {
    if (!show_grid_ || num_turtles() < 1) {
        return;
    }
    // With nothing selected any arrow key picks cell 0. With 10 turtles in 4 columns, Down from
    // cell 8 asks for 12, which is out of range, and the selection stays at 8.
    const int next = selected() < 0 ? 0 : selected() + step;
    if (next != selected() && next >= 0 && next < num_turtles()) {
        select(next);
    }
}

void PopulationWindow::flip_selected_mark() {
    if (show_grid_ && selected() >= 0) {
        session_->flip_mark(selected());
    }
}

void PopulationWindow::zoom_selected() {
    if (show_grid_ && selected() >= 0) {
        // Kept apart from the selection. The index must be stored before the flag changes what is
        // painted.
        zoom_lifer_ = static_cast<std::int16_t>(selected());
        show_grid_ = false;
        invalidate();
    }
}

void PopulationWindow::leave_zoom() {
    if (!show_grid_) {
        show_grid_ = true;
        invalidate();
    }
}

QString PopulationWindow::cell_tool_tip(int i) const {
    const Lifer& lifer = cur_pop()->lifers[i];
    const bool live = session_->live(i);
    // Cells count from 0 here. A lifer without a program is shown with 0 nodes, and count_nodes()
    // is not called for it.
    return QStringLiteral("Turtle %1%2\nFitness %3 (scaled %4)\n%5 nodes")
        .arg(i)
        .arg(live ? QString() : QStringLiteral(", retired"))
        .arg(lifer.fitness, 0, 'f', 4)
        .arg(lifer.scaled_fitness, 0, 'f', 4)
        .arg(lifer.program ? count_nodes(lifer.program) : 0);
}

} // namespace zorvane
