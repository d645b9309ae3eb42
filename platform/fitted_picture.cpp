#include "platform/fitted_picture.h"

#include "interp/fitted_drawing.h"
#include "platform/painter_surface.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QSvgGenerator>

namespace zorvane {

void paint_fitted(QPainter& painter, const TurtleStart& start, const ExprNode* program,
                  QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PainterSurface surface(painter);
    draw_fitted(&surface, start, program, static_cast<float>(size.width()),
                static_cast<float>(size.height()));
}

QImage fitted_image(const TurtleStart& start, const ExprNode* program, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    QPainter painter(&image);
    paint_fitted(painter, start, program, size);
    return image;
}

QByteArray fitted_svg(const TurtleStart& start, const ExprNode* program, QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    // At the web's 96 dots per inch a viewer shows one pixel per unit.
    generator.setResolution(96);
    generator.setTitle(QStringLiteral("Zorvane"));
    generator.setDescription(QStringLiteral("A turtle program's picture"));
    QPainter painter;
    if (!painter.begin(&generator)) {
        return QByteArray();
    }
    // Pictures hold no text, but without a font of its own the generator
    // writes an invalid font size into every group.
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    paint_fitted(painter, start, program, size);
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

} // namespace zorvane
