#include "ui/population_view.h"

#include "interp/fit.h"
#include "platform/painter_surface.h"
#include "ui/population_window.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace zorvane {

PopulationView::PopulationView(PopulationWindow& window)
    : QAbstractScrollArea(&window), window_(window) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kCellPitch / 4);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setObjectName(QStringLiteral("logo_grid"));
}

int PopulationView::scroll_offset() const {
    return window_.show_grid_ ? verticalScrollBar()->value() : 0;
}

QPoint PopulationView::to_grid(QPoint viewport_point) const {
    return viewport_point + QPoint(0, scroll_offset());
}

void PopulationView::update_grid_rect(const QRect& grid_rect) {
    viewport()->update(grid_rect.translated(0, -scroll_offset()));
}

void PopulationView::relayout() {
    window_.lay_out(viewport()->width());
    QScrollBar* bar = verticalScrollBar();
    if (window_.show_grid_) {
        bar->setRange(0, std::max(0, grid_height(window_.num_turtles_, window_.columns_) -
                                         viewport()->height()));
        bar->setPageStep(viewport()->height());
        bar->setValue(grid_scroll_);
    } else {
        bar->setRange(0, 0);
    }
    viewport()->update();
}

void PopulationView::paintEvent(QPaintEvent* event) {
    window_.paint(viewport(), event->rect(), scroll_offset());
}

void PopulationView::resizeEvent(QResizeEvent*) {
    relayout();
}

void PopulationView::scrollContentsBy(int, int) {
    if (window_.show_grid_) {
        grid_scroll_ = verticalScrollBar()->value();
    }
    viewport()->update();
}

// A double click arrives as a press, a release and a double-click event that
// counts as a second press: a Shift-double-click flips a mark twice and
// leaves it as it was.
void PopulationView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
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

bool PopulationView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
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
    if (!show_grid_) {
        if (const ExprNode* program = zoom_program()) {
            PainterSurface surface(painter);
            draw_fitted(&surface, &turtle_state_, program, static_cast<float>(device->width()),
                        static_cast<float>(device->height()));
        }
        return;
    }
    painter.translate(0, -scroll);
    const QRect grid_area = area.translated(0, scroll);
    for (int i = 0; i < num_turtles_; ++i) {
        const QRect cell = cell_rect(i);
        if (cell.adjusted(-1, -1, 1, 1).intersects(grid_area) && !cell_pictures_[i].isNull()) {
            paint_cell(painter, cell, cell_pictures_[i],
                       (marks_[i] & kLiveMark) ? kLiveFrame : kRetiredFrame);
        }
    }
    if (!busy_ && selected_ >= 0) {
        paint_selection_ring(painter, cell_rect(selected_));
    }
}

// A selection or a mark that changes is written to the session as the press
// ends.
void PopulationWindow::press(Button button, bool shift, QPoint p) {
    struct WriteSession {
        PopulationWindow& window;
        ~WriteSession() { window.write_session(); }
    } write_at_end{*this};
    const int i = hit_test(p);
    if (i != selected_ && show_grid_) {
        if (selected_ >= 0) {
            invalidate_cell(selected_);
        }
        selected_ = static_cast<std::int16_t>(i);
        if (i != -1) {
            invalidate_cell(i);
        }
        session_->journal().record_selection(selected_);
    }
    if (!show_grid_ && button == Button::Left) {
        show_grid_ = true;
        invalidate();
        return;
    }
    if (i == -1) {
        return;
    }
    if (button == Button::Right && show_grid_) {
        zoom_lifer_ = static_cast<std::int16_t>(i);
        show_grid_ = false;
        invalidate();
        return;
    }
    if (selected_ == -1) {
        return;
    }
    if (shift) {
        marks_[i] ^= kLiveMark;
        invalidate_cell(i);
        session_->journal().record_edit(JournalEvent::ShiftClick, i, journal_view(*cur_pop_));
    }
}

QString PopulationWindow::cell_tool_tip(int i) const {
    const Lifer& lifer = cur_pop_->lifers[i];
    const bool live = marks_[i] & kLiveMark;
    return QStringLiteral("Turtle %1%2\nFitness %3 (scaled %4)\n%5 nodes")
        .arg(i)
        .arg(live ? QString() : QStringLiteral(", retired"))
        .arg(lifer.fitness, 0, 'f', 4)
        .arg(lifer.scaled_fitness, 0, 'f', 4)
        .arg(lifer.program ? count_nodes(lifer.program) : 0);
}

} // namespace zorvane
