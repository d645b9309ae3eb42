#include "ui/logo_window.h"

void LogoLayout(LogoWindow* record, int client_width) {
    const int columns = client_width / kCellPitch;
    record->columns = static_cast<std::int16_t>(columns < 1 ? 1 : columns);
}

QRect LogoCellRect(const LogoWindow* record, int i) {
    const int columns = record->columns < 1 ? 1 : record->columns;
    return QRect(kCellOrigin + kCellPitch * (i % columns), kCellOrigin + kCellPitch * (i / columns),
                 kCellSize, kCellSize);
}

int LogoGridHeight(const LogoWindow* record) {
    const int columns = record->columns < 1 ? 1 : record->columns;
    const int rows = (record->num_turtles + columns - 1) / columns;
    return rows * kCellPitch;
}

int LogoHitTest(const LogoWindow* record, QPoint p) {
    for (int i = 0; i < record->num_turtles; ++i) {
        if (LogoCellRect(record, i).contains(p)) {
            return i;
        }
    }
    return -1;
}
