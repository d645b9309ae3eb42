/*
 * Builds a five-pointed star around a cell's top right corner and clips it so that the cell's
 * interior stays untouched.
 */
#include "platform/favourite_star.h"

#include <QPainter>
#include <QPolygonF>
#include <QRegion>
#include <cmath>
#include <numbers>

namespace zorvane {

QRect favourite_star_rect(const QRect& cell) {
    // For the cell at (6, 6), 88 wide, right() is 93, so the box spans 89 to 99 across and 0 to 10
    // down.
    return QRect(cell.right() - 4, cell.top() - 6, 11, 11);
}

void paint_favourite_star(QPainter& painter, const QRect& cell) {
    const QRectF box = favourite_star_rect(cell);
    const QPointF centre = box.center();
    QPolygonF star;
    for (int k = 0; k < 10; ++k) {
        // Even points lie on the outer radius, odd ones at 0.4 of it; the first points up because
        // y grows downwards.
        const double radius = (k % 2 == 0 ? box.width() : box.width() * 0.4) / 2;
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture shows inside the frame drawn on the cell's edge.
    QRegion outside(favourite_star_rect(cell));
    outside -= QRegion(cell.adjusted(1, 1, -1, -1));
    painter.setClipRegion(outside, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFavouriteStar);
    painter.drawPolygon(star);
    painter.restore();
}

} // namespace zorvane
