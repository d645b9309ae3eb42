/*
 * LogoLayout has to run before the rest, since the cell rectangles, the grid height and the hit
 * test all depend on the column count it stores.
 */
#include "ui/logo_window.h"

void LogoLayout(LogoWindow* record, int client_width) {
    // The division drops a partial column: at a pitch of 100, a width of 250 gives 2, and a width
    // of 60 gives 0, which is raised to 1.
    const int columns = client_width / kCellPitch;
    record->columns = static_cast<std::int16_t>(columns < 1 ? 1 : columns);
}

QRect LogoCellRect(const LogoWindow* record, int i) {
    return grid_cell_rect(i, record->columns);
}

int LogoGridHeight(const LogoWindow* record) {
    return grid_height(record->num_turtles, record->columns);
}

int LogoHitTest(const LogoWindow* record, QPoint p) {
    for (int i = 0; i < record->num_turtles; ++i) {
        if (LogoCellRect(record, i).contains(p)) {
            return i;
        }
    }
    return -1;
}
