#include "platform/painter_surface.h"

#include <QPen>

namespace zorvane {

void PainterSurface::select_pen(int width, int red, int green, int blue) {
    // Width 0 is Qt's cosmetic pen: one device pixel, as the turtle expects.
    QPen pen(QColor(red & 0xFF, green & 0xFF, blue & 0xFF), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
}

void PainterSurface::line_to(int x, int y) {
    const QPoint to(x, y);
    painter_.drawLine(current_, to);
    current_ = to;
}

} // namespace zorvane
