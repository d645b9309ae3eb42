#include "ui/grid_preview.h"

#include "platform/cell_grid.h"
#include "ui/lifer_picture.h"

#include <QPaintEvent>
#include <QPainter>

namespace zorvane {

GridPreview::GridPreview(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumWidth(kCellPitch + kCellOrigin);
}

void GridPreview::show_state(const StateRecord& state) {
    pictures_.clear();
    live_.clear();
    for (const LiferRecord& lifer : state.lifers) {
        pictures_.push_back(cell_picture_of(lifer.program ? *lifer.program : std::string()));
        live_.push_back(lifer.live);
    }
    selection_ = state.selection;
    fit_height();
    update();
}

void GridPreview::clear() {
    pictures_.clear();
    live_.clear();
    selection_ = -1;
    fit_height();
    update();
}

void GridPreview::fit_height() {
    const int height = grid_height(cell_count(), grid_columns(width())) + kCellOrigin;
    if (minimumHeight() != height) {
        setMinimumHeight(height);
    }
}

void GridPreview::resizeEvent(QResizeEvent*) {
    fit_height();
}

void GridPreview::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    const int columns = grid_columns(width());
    for (int i = 0; i < cell_count(); ++i) {
        const QRect cell = grid_cell_rect(i, columns);
        if (cell.adjusted(-1, -1, 1, 1).intersects(event->rect())) {
            paint_cell(painter, cell, pictures_[static_cast<std::size_t>(i)],
                       live_[static_cast<std::size_t>(i)] ? CellMark::Live : CellMark::Retired);
        }
    }
    if (selection_ >= 0 && selection_ < cell_count()) {
        paint_selection_ring(painter, grid_cell_rect(selection_, columns));
    }
}

} // namespace zorvane
