/*
 * Handles one press in a fixed order: the selection first, then leaving the zoom view, entering
 * it, and last flipping the mark.
 */
#include "ui/logo_window.h"

void LogoMouse(LogoWindow* record, LogoButton button, bool shift, QPoint p) {
    const int i = LogoHitTest(record, p);
    // In the grid a press outside the cells gives -1 and clears the selection. The old cell is
    // invalidated while selected still names it, so that its ring disappears.
    if (i != record->selected && record->show_grid) {
        if (record->selected >= 0) {
            LogoInvalidateCell(record, record->selected);
        }
        record->selected = static_cast<std::int16_t>(i);
        if (i != -1) {
            LogoInvalidateCell(record, i);
        }
    }
    if (!record->show_grid && button == LogoButton::Left) {
        record->show_grid = 1;
        LogoInvalidate(record);
        return;
    }
    if (i == -1) {
        return;
    }
    // The grid's right press returns here, so holding Shift with it zooms without flipping the
    // mark.
    if (button == LogoButton::Right && record->show_grid) {
        record->zoom_lifer = static_cast<std::int16_t>(i);
        record->show_grid = 0;
        LogoInvalidate(record);
        return;
    }
    if (record->selected == -1) {
        return;
    }
    if (shift) {
        record->marks[i] ^= kLiveMark;
        LogoInvalidateCell(record, i);
    }
}
