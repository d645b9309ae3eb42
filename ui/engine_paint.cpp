/*
 * Paints the editor's client: a white ground, the band's double frame, then the turtle fitted
 * below it. The record's step limit is copied into its turtle state on each paint, so changing the
 * limit and asking for an update is enough to redraw.
 */
#include "interp/fit.h"
#include "platform/painter_surface.h"
#include "ui/engine_window.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

// QRect's right() and bottom() are inclusive, so the lines stay inside rect: at left 0 and width
// 400 the right edge is column 399.
void frame(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, Qt::black);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, Qt::black);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), Qt::black);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), Qt::black);
}

} // namespace

// The bounds come from a run with the same limit, so a limited run is fitted
// by its own extent.
void EnginePaint(EngineWindow* record, QPaintDevice* device, const QRect& area) {
    QPainter painter(device);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    const QRect client(0, 0, device->width(), device->height());
    const QRect band(0, 0, client.width(), kEngineBandHeight);
    frame(painter, band);
    // One pixel further in, which makes the border two pixels thick.
    frame(painter, band.adjusted(1, 1, -1, -1));
    if (!record->program) {
        return;
    }
    const int height = client.height() - kEngineDrawTop;
    record->turtle_state.max_steps = record->step_limit;
    PainterSurface surface(painter);
    draw_fitted(&surface, &record->turtle_state, record->program.get(),
                static_cast<float>(client.width()), static_cast<float>(height), 0.0f,
                static_cast<float>(kEngineDrawTop));
}
