#pragma once
// Painting a population window. The grid view only copies cell pictures and
// draws frames; the zoom view runs the zoomed program fitted to the client.

#include "ui/logo_window.h"

#include <QColor>
#include <QRect>

class QPaintDevice;
class QPainter;

inline const QColor kLiveFrame{96, 96, 255};    // light blue
inline const QColor kRetiredFrame{255, 96, 96}; // light red

// A one-pixel frame just inside rect.
void frame_rect(QPainter& painter, const QRect& rect, const QColor& color);

// Paints area (in device coordinates) of a client of device's size whose
// grid is scrolled down by scroll pixels.
void LogoPaint(LogoWindow* record, QPaintDevice* device, const QRect& area, int scroll);
