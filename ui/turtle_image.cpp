/*
 * Draws a turtle program as a raster image or an SVG document through one shared painting routine,
 * so the two differ only in the device the painter writes to. SVG and PNG output are both
 * collected in memory buffers.
 */
#include "ui/turtle_image.h"

#include "interp/fit.h"
#include "platform/painter_surface.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace {

void paint_turtle(QPainter& painter, TurtleState* state, const ExprNode* program, QSize size) {
    // A new QImage starts with uninitialised pixels, so the white must cover the whole picture
    // first.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    PainterSurface surface(painter);
    draw_fitted(&surface, state, program, static_cast<float>(size.width()),
                static_cast<float>(size.height()));
}

} // namespace

QImage turtle_image(TurtleState* state, const ExprNode* program, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // An empty size or a failed allocation gives a null image, which cannot be painted on.
    if (image.isNull()) {
        return image;
    }
    QPainter painter(&image);
    paint_turtle(painter, state, program, size);
    return image;
}

QByteArray turtle_svg(TurtleState* state, const ExprNode* program, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // CSS pixels: the document's physical size is size at 96 dpi.
    generator.setResolution(96);
    // Matches the size, so one drawing unit is one pixel: 200 by 100 gives the view box 0 0 200
    // 100.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Zorvane turtle"));
    QPainter painter;
    if (!painter.begin(&generator)) {
        return QByteArray();
    }
    paint_turtle(painter, state, program, size);
    // The generator writes the document out when painting ends, so bytes must not be returned
    // before this.
    painter.end();
    return bytes;
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return QByteArray();
    }
    return bytes;
}
