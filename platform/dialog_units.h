#pragma once
// Dialog units to pixels, from a font's metrics: a horizontal unit is a quarter
// of the average character width, a vertical one an eighth of the height.

#include <QFont>
#include <QRect>

namespace zorvane {

struct DialogUnits {
    int base_x; // average character width in pixels
    int base_y; // character height in pixels

    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int width, int height) const;
};

// The average width is taken over "A".."Z" and "a".."z", rounded as the
// platform rounds it.
DialogUnits dialog_units_for(const QFont& font);

// The font a dialog of that point size is laid out in: the UI font's family.
QFont dialog_font(int point_size);

} // namespace zorvane
