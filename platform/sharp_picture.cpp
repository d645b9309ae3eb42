/*
 * Draws fitted programs in device pixels instead of logical ones, so that lines stay sharp on
 * scaled displays. One way draws into an area of a given painter, the other into a new white
 * square image.
 */
#include "platform/sharp_picture.h"

#include "interp/fitted_drawing.h"
#include "platform/cell_grid.h"
#include "platform/painter_surface.h"

#include <QPainter>
#include <cmath>

namespace zorvane {

TurtleResult draw_fitted_sharp(QPainter& painter, qreal ratio, const TurtleStart& start,
                               const ExprNode* program, const QRectF& area) {
    painter.save();
    // Cancels the painter's own scaling: at ratio 2, an area 100 wide is drawn 200 units wide at
    // half scale.
    painter.scale(1 / ratio, 1 / ratio);
    PainterSurface surface(painter);
    const auto device = [ratio](qreal logical) { return static_cast<float>(logical * ratio); };
    const TurtleResult result =
        draw_fitted(&surface, start, program, device(area.width()), device(area.height()),
                    device(area.x()), device(area.y()));
    painter.restore();
    return result;
}

QImage sharp_cell_picture(const ExprNode* program, qreal ratio) {
    return sharp_picture(program, kCellSize, ratio);
}

QImage sharp_picture(const ExprNode* program, int logical_side, qreal ratio) {
    // A side of 50 at ratio 1.25 is 62.5, rounded to 63.
    const int side = static_cast<int>(std::lround(logical_side * ratio));
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (program) {
        QPainter painter(&picture);
        PainterSurface surface(painter);
        draw_fitted(&surface, TurtleStart{}, program, static_cast<float>(side),
                    static_cast<float>(side));
    }
    // Set after painting, or QPainter would scale the drawing by the ratio again.
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace zorvane
