/*
 * Works out where square cells lie, row after row, and draws the frames around them. hit_test goes
 * through cell_rect, so a change of pitch or origin reaches both.
 */
#include "ui/cell_grid.h"

#include <QPainter>

namespace zorvane {

int CellGrid::columns_for(int client_width) {
    // A width of 350 gives 3 columns; a width of 99 gives 0, raised to 1.
    const int columns = client_width / kCellPitch;
    return columns < 1 ? 1 : columns;
}

QRect CellGrid::cell_rect(int i) const {
    const int across = columns < 1 ? 1 : columns;
    // With 3 columns, cell 4 falls in column 1 of row 1, at (106, 106).
    return QRect(kCellOrigin + kCellPitch * (i % across), kCellOrigin + kCellPitch * (i / across),
                 kCellSize, kCellSize);
}

int CellGrid::height() const {
    const int across = columns < 1 ? 1 : columns;
    // Rounds up so that a part-filled row counts: 7 cells in 3 columns give 9 / 3 = 3 rows.
    const int rows = (cells + across - 1) / across;
    return rows * kCellPitch;
}

int CellGrid::hit_test(QPoint p) const {
    // The gaps belong to no cell: cell 0 covers x 6 to 93 and its right neighbour starts at 106.
    for (int i = 0; i < cells; ++i) {
        if (cell_rect(i).contains(p)) {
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

void paint_cell(QPainter& painter, const QRect& cell, const QImage& picture, bool live) {
    painter.drawImage(cell.topLeft(), picture);
    const QColor& mark = live ? kLiveFrame : kRetiredFrame;
    frame_rect(painter, cell, mark);
    // The first frame covers the picture's edge, so it must follow drawImage; this one lies a
    // pixel outside.
    frame_rect(painter, cell.adjusted(-1, -1, 1, 1), mark);
}

void paint_selection_ring(QPainter& painter, const QRect& cell) {
    frame_rect(painter, cell.adjusted(-4, -4, 4, 4), Qt::black);
    frame_rect(painter, cell.adjusted(-3, -3, 3, 3), Qt::black);
}

} // namespace zorvane
