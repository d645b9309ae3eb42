/*
 * Turns palette-indexed icon resources into Qt images, pixmaps and the window icon. A request by
 * id picks the stored image nearest in size, decodes it pixel by pixel and rescales it only when
 * the sizes differ.
 */
#include "platform/icons.h"

#include "resources/ids.h"

#include <cstdlib>

namespace zorvane {

QImage icon_image(const IconImage& image) {
    QImage result(image.size, image.size, QImage::Format_ARGB32);
    const auto palette = icon_palette();
    for (int y = 0; y < image.size; ++y) {
        for (int x = 0; x < image.size; ++x) {
            const int index = icon_pixel_index(image.rows[y][x]);
            // A negative index marks a transparent pixel; the others pick a palette colour,
            // written fully opaque.
            if (index < 0) {
                result.setPixel(x, y, qRgba(0, 0, 0, 0));
            } else {
                const PaletteColor& c = palette[index];
                result.setPixel(x, y, qRgb(c.red, c.green, c.blue));
            }
        }
    }
    return result;
}

QImage icon_at_size(int id, int size) {
    const IconResource* icon = find_icon(id);
    if (!icon || icon->images.empty()) {
        return QImage();
    }
    const IconImage* best = &icon->images.front();
    for (const IconImage& image : icon->images) {
        // The strict comparison keeps the earlier image on a tie: for size 24, stored images of 16
        // and 32 are both 8 off.
        if (std::abs(image.size - size) < std::abs(best->size - size)) {
            best = &image;
        }
    }
    QImage picture = icon_image(*best);
    if (best->size != size) {
        picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return picture;
}

QPixmap icon_pixmap(int id, int size) {
    return QPixmap::fromImage(icon_at_size(id, size));
}

QIcon window_icon() {
    QIcon icon;
    icon.addPixmap(icon_pixmap(res::kIconLarge, 32));
    icon.addPixmap(icon_pixmap(res::kIconSmall, 16));
    return icon;
}

} // namespace zorvane
