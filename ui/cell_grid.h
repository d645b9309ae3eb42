#pragma once
// The grid of cells a population is shown in: where each cell lies, which
// cell a point falls in, and how a cell and the selection ring are painted.
// Geometry is in grid coordinates: cell 0 is at (6, 6), and cells step by
// their pitch, row after row. QtGui alone: it needs no window.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>

class QPainter;

namespace zorvane {

inline constexpr std::uint16_t kLiveMark = 0x100; // set: live (kept), clear: retired
inline constexpr int kCellSize = 88;
inline constexpr int kCellPitch = 100;
inline constexpr int kCellOrigin = 6;

inline const QColor kLiveFrame{96, 96, 255};    // light blue
inline const QColor kRetiredFrame{255, 96, 96}; // light red

struct CellGrid {
    int columns = 1; // fewer than 1 counts as 1
    int cells = 0;

    // Client width / pitch, at least 1.
    static int columns_for(int client_width);

    QRect cell_rect(int i) const;
    // Height the grid needs: its rows at the cell pitch.
    int height() const;
    // The cell containing a grid point (right and bottom edges outside), or -1.
    int hit_test(QPoint p) const;
};

// A one-pixel frame just inside rect (the cells' frames, the editor's band).
void frame_rect(QPainter& painter, const QRect& rect, const QColor& color);

// The cell's picture with its two frames in the colour of its mark.
void paint_cell(QPainter& painter, const QRect& cell, const QImage& picture, bool live);

// The selection ring: two black frames 3 and 4 pixels outside the cell.
void paint_selection_ring(QPainter& painter, const QRect& cell);

} // namespace zorvane
