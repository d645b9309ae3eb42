#pragma once
// Painting a population window. The grid view only copies cell pictures and
// draws frames; the zoom view runs the zoomed program fitted to the client.

#include "ui/logo_window.h"

#include <QRect>

class QPaintDevice;

// Paints area (in device coordinates) of a client of device's size whose
// grid is scrolled down by scroll pixels.
void LogoPaint(LogoWindow* record, QPaintDevice* device, const QRect& area, int scroll);
