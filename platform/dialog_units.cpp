/*
 * Scales dialog units to pixels by a font's base measures, which dialog_units_for takes from the
 * font.
 */
#include "platform/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>

namespace zorvane {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int mul_div(int a, int b, int c) {
    // Widened before multiplying, so that the product cannot overflow an int.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division truncates, so half the divisor is added away from zero first: 14 / 4 becomes 16 / 4
    // = 4, and -14 / 4 becomes -4.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

int DialogUnits::x(int units) const {
    return mul_div(units, base_x, 4);
}
int DialogUnits::y(int units) const {
    return mul_div(units, base_y, 8);
}

QRect DialogUnits::rect(int left, int top, int width, int height) const {
    return QRect(x(left), y(top), x(width), y(height));
}

DialogUnits dialog_units_for(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // For letters 312 pixels wide in all, 312 / 26 = 12 and (12 + 1) / 2 = 6.
    return DialogUnits{(letters / 26 + 1) / 2, metrics.height()};
}

QFont dialog_font(int point_size) {
    QFont font = QApplication::font();
    if (point_size > 0) {
        font.setPointSize(point_size);
    }
    return font;
}

} // namespace zorvane
