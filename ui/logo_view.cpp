/*
 * Connects Qt's events to the window record. Mouse points are shifted by the scroll offset into
 * grid coordinates before they are tested, and repaint rectangles are shifted back. A press that
 * switches between grid and zoom leads to a relayout, which changes the scroll range and restores
 * the saved position on return to the grid. The outer window passes commands on to the record and
 * destroys it at the end.
 */
#include "ui/logo_view.h"

#include "resources/ids.h"
#include "resources/strings.h"
#include "ui/logo_commands.h"
#include "ui/logo_paint.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolTip>

LogoGridView::LogoGridView(LogoWindow* record, QWidget* parent)
    : QAbstractScrollArea(parent), record_(record) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kCellPitch / 4);
    // Qt then does not erase the viewport before painting, which relies on LogoPaint filling the
    // whole damaged area.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setObjectName(QStringLiteral("logo_grid"));
}

int LogoGridView::scroll_offset() const {
    return record_->show_grid ? verticalScrollBar()->value() : 0;
}

QPoint LogoGridView::to_grid(QPoint viewport_point) const {
    return viewport_point + QPoint(0, scroll_offset());
}

void LogoGridView::update_grid_rect(const QRect& grid_rect) {
    viewport()->update(grid_rect.translated(0, -scroll_offset()));
}

void LogoGridView::relayout() {
    // The columns come first because the grid height below depends on them.
    LogoLayout(record_, viewport()->width());
    QScrollBar* bar = verticalScrollBar();
    if (record_->show_grid) {
        bar->setRange(0, std::max(0, LogoGridHeight(record_) - viewport()->height()));
        bar->setPageStep(viewport()->height());
        // After the zoom view the bar stands at 0, and this puts the saved position back. Qt
        // limits the value to the current range, so the range must be set before it.
        bar->setValue(grid_scroll_);
    } else {
        bar->setRange(0, 0);
    }
    viewport()->update();
}

void LogoGridView::paintEvent(QPaintEvent* event) {
    LogoPaint(record_, viewport(), event->rect(), scroll_offset());
}

void LogoGridView::resizeEvent(QResizeEvent*) {
    relayout();
}

void LogoGridView::scrollContentsBy(int, int) {
    // In the zoom view the range of 0 to 0 forces the bar to 0; storing that would lose the grid
    // position.
    if (record_->show_grid) {
        grid_scroll_ = verticalScrollBar()->value();
    }
    viewport()->update();
}

// A double click arrives as a press, a release and a double-click event that
// counts as a second press: a Shift-double-click flips a mark twice and
// leaves it as it was.
void LogoGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void LogoGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        return;
    }
    // Taken before LogoMouse, which may change show_grid; the comparison afterwards tells whether
    // the scroll range must be set anew.
    const bool was_grid = record_->show_grid;
    LogoMouse(record_, event->button() == Qt::LeftButton ? LogoButton::Left : LogoButton::Right,
              event->modifiers() & Qt::ShiftModifier, to_grid(event->position().toPoint()));
    if (was_grid != static_cast<bool>(record_->show_grid)) {
        relayout();
    }
}

bool LogoGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The zoom view counts as no cell, so any tooltip is hidden there.
        const int i = record_->show_grid ? LogoHitTest(record_, to_grid(help->pos())) : -1;
        if (i < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), LogoCellToolTip(record_, i), viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

LogoWindowView::LogoWindowView(LogoWindow* record)
    : CommandWindow(res::kLogoMenu, load_string(res::kStrLogoClass)), record_(record),
      grid_(new LogoGridView(record, this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(load_string(res::kStrLogoTitle)));
    setCentralWidget(grid_);
    // Set once the grid exists, since repaint requests go through hwnd straight to the grid.
    record->hwnd = this;
    update_command_states();
}

LogoWindowView::~LogoWindowView() {
    if (record_) {
        // LogoDestroy clears record_ through detach_record before it deletes the record.
        LogoDestroy(record_);
    }
}

bool LogoWindowView::on_command(int id) {
    // After detach_record there is no record to act on, and commands are refused.
    return record_ && LogoCommand(record_, id);
}

bool LogoWindowView::command_enabled(int id) const {
    return record_ && LogoCommandEnabled(record_, id);
}
