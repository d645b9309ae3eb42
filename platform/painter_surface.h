#pragma once
// The interpreter's surface on a QPainter: images, widgets, printers, SVG.

#include "interp/surface.h"

#include <QPainter>
#include <QPoint>

namespace zorvane {

class PainterSurface : public Surface {
public:
    explicit PainterSurface(QPainter& painter) : painter_(painter) {}

    void select_pen(int width, int red, int green, int blue) override;
    void move_to(int x, int y) override { current_ = QPoint(x, y); }
    void line_to(int x, int y) override;

private:
    QPainter& painter_;
    QPoint current_;
};

} // namespace zorvane
