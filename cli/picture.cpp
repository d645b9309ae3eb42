#include "cli/picture.h"

#include "interp/fit.h"
#include "platform/painter_surface.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QSvgGenerator>

static void paint_fitted(QPainter& painter, TurtleState* state, const ExprNode* program, int width,
                         int height) {
    painter.fillRect(0, 0, width, height, Qt::white);
    PainterSurface surface(painter);
    draw_fitted(&surface, state, program, static_cast<float>(width), static_cast<float>(height));
}

QImage fitted_image(TurtleState* state, const ExprNode* program, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    paint_fitted(painter, state, program, width, height);
    return image;
}

QByteArray fitted_svg(TurtleState* state, const ExprNode* program, int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    // At the web's 96 dots per inch a viewer shows one pixel per unit.
    generator.setResolution(96);
    generator.setTitle("Zorvane");
    generator.setDescription("A turtle program's picture");
    {
        QPainter painter(&generator);
        // Pictures hold no text, but without a font of its own the generator
        // writes an invalid font size into every group.
        QFont font;
        font.setPixelSize(12);
        painter.setFont(font);
        paint_fitted(painter, state, program, width, height);
    }
    return bytes;
}

QByteArray png_bytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}
