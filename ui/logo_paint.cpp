/*
 * Clears the damaged area to white and draws the current view inside that clip. The grid is drawn
 * with the painter shifted by the scroll offset, so LogoCellRect's rectangles can be used
 * unchanged; the zoom ignores scrolling and is fitted to the whole device, not to the damaged
 * area.
 */
#include "ui/logo_paint.h"

#include "interp/fit.h"
#include "platform/painter_surface.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

void paint_grid(LogoWindow* record, QPainter& painter, const QRect& grid_area) {
    for (int i = 0; i < record->num_turtles; ++i) {
        const QRect cell = LogoCellRect(record, i);
        // The cell is tested one pixel larger on each side. A null picture skips the frame as
        // well.
        if (!cell.adjusted(-1, -1, 1, 1).intersects(grid_area) ||
            record->cell_pictures[i].isNull()) {
            continue;
        }
        paint_cell(painter, cell, record->cell_pictures[i],
                   (record->marks[i] & kLiveMark) ? kLiveFrame : kRetiredFrame);
    }
    if (!record->busy && record->selected >= 0) {
        const QRect cell = LogoCellRect(record, record->selected);
        // The ring is two nested frames, 4 and 3 outside the cell. LogoInvalidateCell grows its
        // rectangle by the same 4, so a wider ring needs a wider repaint there.
        frame_rect(painter, cell.adjusted(-4, -4, 4, 4), Qt::black);
        frame_rect(painter, cell.adjusted(-3, -3, 3, 3), Qt::black);
    }
}

void paint_zoom(LogoWindow* record, QPainter& painter, const QSize& client) {
    const ExprNode* program = LogoZoomProgram(record);
    if (!program) {
        return;
    }
    PainterSurface surface(painter);
    draw_fitted(&surface, &record->turtle_state, program, static_cast<float>(client.width()),
                static_cast<float>(client.height()));
}

} // namespace

void LogoPaint(LogoWindow* record, QPaintDevice* device, const QRect& area, int scroll) {
    QPainter painter(device);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    if (record->show_grid) {
        painter.translate(0, -scroll);
        // With a scroll of 150, device y 0 shows grid y 150, so the area moves down by 150 before
        // it is compared with the cells.
        paint_grid(record, painter, area.translated(0, scroll));
    } else {
        paint_zoom(record, painter, QSize(device->width(), device->height()));
    }
}
