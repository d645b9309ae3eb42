/*
 * Lays out square cells row by row, finds the cell under a point and draws pictures with their
 * frames. grid_cell_rect alone holds the layout, and grid_hit_test asks it about one cell after
 * another, so both must be given the same column count to agree.
 */
#include "platform/cell_grid.h"

#include <QPainter>
#include <cstdint>

namespace zorvane {

int grid_columns(int client_width) {
    const int columns = client_width / kCellPitch;
    return columns < 1 ? 1 : columns;
}

QRect grid_cell_rect(int i, int columns) {
    columns = columns < 1 ? 1 : columns;
    // With 3 columns, cell 7 is in column 1 of row 2, so its corner is at (106, 206).
    return QRect(kCellOrigin + kCellPitch * (i % columns), kCellOrigin + kCellPitch * (i / columns),
                 kCellSize, kCellSize);
}

int grid_height(int count, int columns) {
    columns = columns < 1 ? 1 : columns;
    // Rounds the rows up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, or 300 pixels, and no
    // cells give 0.
    return (count + columns - 1) / columns * kCellPitch;
}

int grid_hit_test(QPoint p, int count, int columns) {
    for (int i = 0; i < count; ++i) {
        if (grid_cell_rect(i, columns).contains(p)) {
            return i;
        }
    }
    return -1;
}

void frame_rect(QPainter& painter, const QRect& rect, const QColor& color) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, color);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, color);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), color);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), color);
}

void paint_cell(QPainter& painter, const QRect& cell, const QImage& picture, CellMark mark) {
    painter.drawImage(cell.topLeft(), picture);
    const QColor& colour = mark == CellMark::Live ? kLiveFrame : kRetiredFrame;
    if (mark == CellMark::Retired) {
        const QRect inside = cell.adjusted(1, 1, -1, -1);
        painter.fillRect(inside, kRetiredWash);
        painter.fillRect(inside, QBrush(kRetiredHatch, Qt::BDiagPattern));
    }
    frame_rect(painter, cell, colour);
    frame_rect(painter, cell.adjusted(-1, -1, 1, 1), colour);
}

void paint_selection_ring(QPainter& painter, const QRect& cell) {
    frame_rect(painter, cell.adjusted(-4, -4, 4, 4), Qt::black);
    frame_rect(painter, cell.adjusted(-3, -3, 3, 3), Qt::black);
}

QImage new_cell_picture() {
    return QImage(kCellSize, kCellSize, QImage::Format_RGB32);
}

CellImage* cell_pixels(QImage& picture) {
    // The cast below needs 32-bit pixels with no padding between rows, so each row must take
    // exactly 88 * 4 = 352 bytes.
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        picture.width() != kCellPixels || picture.height() != kCellPixels ||
        picture.bytesPerLine() != kCellPixels * static_cast<int>(sizeof(std::uint32_t))) {
        return nullptr;
    }
    return reinterpret_cast<CellImage*>(picture.bits());
}

} // namespace zorvane
