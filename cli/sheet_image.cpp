#include "cli/sheet_image.h"

#include "platform/fitted_picture.h"

#include <QPainter>

namespace {
// The live brush of the window: light blue.
const QColor kLiveFrame(96, 96, 255);
} // namespace

QImage cell_picture(const ExprNode* program) {
    TurtleState state = initial_turtle_state();
    return zorvane::fitted_image(&state, program, QSize(kCellSize, kCellSize));
}

// One pixel wide, inside the rectangle's edges, as a GDI frame is.
static void frame_rect(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, kLiveFrame);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, kLiveFrame);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), kLiveFrame);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), kLiveFrame);
}

QImage population_sheet(const Population& pop, int count, int columns) {
    const int rows = (count + columns - 1) / columns;
    QImage sheet(kCellPitch * columns, kCellPitch * rows, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < count; ++i) {
        const QRect cell(kFirstCellOffset + kCellPitch * (i % columns),
                         kFirstCellOffset + kCellPitch * (i / columns), kCellSize, kCellSize);
        painter.drawImage(cell.topLeft(), cell_picture(pop.lifers[i].program));
        frame_rect(painter, cell);
        frame_rect(painter, cell.adjusted(-1, -1, 1, 1));
    }
    return sheet;
}
