#include "platform/cell_grid.h"

#include <QPainter>
#include <cstdint>

QRect grid_cell_rect(int i, int columns) {
    columns = columns < 1 ? 1 : columns;
    return QRect(kCellOrigin + kCellPitch * (i % columns), kCellOrigin + kCellPitch * (i / columns),
                 kCellSize, kCellSize);
}

int grid_height(int count, int columns) {
    columns = columns < 1 ? 1 : columns;
    return (count + columns - 1) / columns * kCellPitch;
}

void frame_rect(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, color);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, color);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), color);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), color);
}

void paint_cell(QPainter& painter, const QRect& cell, const QImage& picture, const QColor& mark) {
    painter.drawImage(cell.topLeft(), picture);
    frame_rect(painter, cell, mark);
    frame_rect(painter, cell.adjusted(-1, -1, 1, 1), mark);
}

QImage new_cell_picture() {
    return QImage(kCellSize, kCellSize, QImage::Format_RGB32);
}

CellImage* cell_pixels(QImage& picture) {
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        picture.width() != kCellPixels || picture.height() != kCellPixels ||
        picture.bytesPerLine() != kCellPixels * static_cast<int>(sizeof(std::uint32_t))) {
        return nullptr;
    }
    return reinterpret_cast<CellImage*>(picture.bits());
}
