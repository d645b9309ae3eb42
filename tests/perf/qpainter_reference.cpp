/*
 * Renders a program into an image with the reference walk, and copies a cell's raw pixels into an
 * image of the same size and format.
 */
#include "tests/perf/qpainter_reference.h"

#include "platform/painter_surface.h"
#include "tests/perf/reference_turtle.h"

#include <QPainter>
#include <cstring>

QImage reference_cell(const ExprNode* program, TurtleResult* drawn) {
    QImage image(kCellPixels, kCellPixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    zorvane::PainterSurface surface(painter);
    *drawn = reference_draw_fitted(&surface, TurtleStart{}, program, kCellPixels, kCellPixels);
    return image;
}

QImage cell_as_image(const CellImage& cell) {
    QImage image(kCellPixels, kCellPixels, QImage::Format_RGB32);
    // Goes row by row because QImage decides where each scan line starts; an RGB32 pixel takes 4
    // bytes.
    for (int y = 0; y < kCellPixels; ++y) {
        std::memcpy(image.scanLine(y), &cell.pixels[y * kCellPixels], kCellPixels * 4);
    }
    return image;
}
