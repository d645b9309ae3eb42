#pragma once
// The population grid as the window and the tool's sheet both show it: 88 x 88
// cells at a pitch of 100 pixels, the first at (6, 6), each picture framed
// twice in its lifer's mark colour (the sheet shows every lifer live). Geometry is in grid
// coordinates, before any scrolling.

#include "interp/cell_raster.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;

namespace zorvane {

inline constexpr int kCellSize = 88;
inline constexpr int kCellPitch = 100;
inline constexpr int kCellOrigin = 6;
static_assert(kCellSize == kCellPixels);

inline const QColor kLiveFrame{96, 96, 255};          // light blue
inline const QColor kRetiredFrame{255, 96, 96};       // light red
inline const QColor kRetiredWash{255, 255, 255, 176}; // over a retired picture
inline const QColor kRetiredHatch{150, 150, 150};

// The columns a client of that width holds: width / pitch, at least 1.
int grid_columns(int client_width);
// Cell i of a grid with `columns` cells a row (at least 1 is taken).
QRect grid_cell_rect(int i, int columns);
// Height that `count` cells need: their rows at the cell pitch.
int grid_height(int count, int columns);
// The cell of `count` containing a grid point (right and bottom edges
// outside, the gaps belong to none), or -1.
int grid_hit_test(QPoint p, int count, int columns);

// A one-pixel frame just inside rect.
void frame_rect(QPainter& painter, const QRect& rect, const QColor& color);

enum class CellMark { Live, Retired };

// The picture at cell, framed on it and just outside it in the mark's colour.
// A retired cell's picture is also washed pale and hatched, so that the mark
// shows to those who cannot tell the colours apart.
void paint_cell(QPainter& painter, const QRect& cell, const QImage& picture, CellMark mark);

// The selection ring: two black frames 3 and 4 pixels outside the cell.
void paint_selection_ring(QPainter& painter, const QRect& cell);

// A cell picture the fast line loop draws into: 88 x 88 RGB32, its rows back
// to back, so that its bits are a CellImage.
QImage new_cell_picture();
// The picture's pixels as a CellImage, or null when it has no such layout
// (a null image, say). Take it on the painting thread: bits() may copy an
// image that is shared.
CellImage* cell_pixels(QImage& picture);

} // namespace zorvane
