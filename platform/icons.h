#pragma once
// Icon resources as Qt images.

#include "resources/icons.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace zorvane {

QImage icon_image(const IconImage& image);

// The image of icon `id` closest to size (scaled when none is that size);
// a null image when there is no such icon.
QImage icon_at_size(int id, int size);
QPixmap icon_pixmap(int id, int size);

// Every window's icon: the large image of 109 and the small one of 108.
QIcon window_icon();

} // namespace zorvane
