/*
 * Shrinks a rectangle in place; negative amounts grow it instead.
 */
#include "interp/rect.h"

void inset_rect(Rect* rect, int dx, int dy) {
    rect->left += dx;
    rect->top += dy;
    rect->right -= dx;
    rect->bottom -= dy;
}
