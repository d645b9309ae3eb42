/*
 * Shows a recorded state's lifers as a grid, marked live or retired, with a ring round the
 * selection. show_state copies the programs and marks and renders the pictures ahead of painting;
 * paintEvent renders them again only when the pixel ratio has changed. The lists are matched by
 * index, so they must stay equally long.
 */
#include "ui/grid_preview.h"

#include "platform/cell_grid.h"
#include "platform/sharp_picture.h"
#include "programs/reader.h"
#include "ui/lifer_picture.h"

#include <QPaintEvent>
#include <QPainter>

namespace zorvane {

namespace {

// At a ratio of 1 the cell raster itself, as the population grid shows it.
QImage preview_picture(const std::string& program_text, qreal ratio) {
    if (ratio <= 1) {
        return cell_picture_of(program_text);
    }
    // Empty text stands for a lifer without a program and never reaches the parser.
    const Tree program = program_text.empty() ? Tree() : parse_expr(program_text.c_str());
    return sharp_cell_picture(program, ratio);
}

} // namespace

GridPreview::GridPreview(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumWidth(kCellPitch + kCellOrigin);
}

void GridPreview::show_state(const StateRecord& state) {
    programs_.clear();
    live_.clear();
    for (const LiferRecord& lifer : state.lifers) {
        // A missing program still takes a place, which keeps the indexes in step.
        programs_.push_back(lifer.program ? *lifer.program : std::string());
        live_.push_back(lifer.live);
    }
    selection_ = state.selection;
    // make_pictures compares only count and ratio, so without this a new state with as many lifers
    // would keep the old pictures.
    pictures_.clear();
    make_pictures(devicePixelRatioF());
    fit_height();
    update();
}

void GridPreview::clear() {
    programs_.clear();
    live_.clear();
    pictures_.clear();
    selection_ = -1;
    fit_height();
    update();
}

void GridPreview::make_pictures(qreal ratio) {
    // One ratio serves the whole list, so the first picture answers for the rest.
    if (pictures_.size() == programs_.size() &&
        (pictures_.empty() || pictures_.front().devicePixelRatio() == ratio)) {
        return;
    }
    pictures_.clear();
    for (const std::string& program : programs_) {
        pictures_.push_back(preview_picture(program, ratio));
    }
}

void GridPreview::fit_height() {
    const int height = grid_height(cell_count(), grid_columns(width())) + kCellOrigin;
    // A new minimum height can bring another resize, which calls this again; the test lets that
    // settle.
    if (minimumHeight() != height) {
        setMinimumHeight(height);
    }
}

void GridPreview::resizeEvent(QResizeEvent*) {
    fit_height();
}

void GridPreview::paintEvent(QPaintEvent* event) {
    // The widget may have moved to a screen with another ratio since the last paint.
    make_pictures(devicePixelRatioF());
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
    // Drawn after the cells so that no neighbour paints over the ring; a selection of -1 draws
    // none.
    if (selection_ >= 0 && selection_ < cell_count()) {
        paint_selection_ring(painter, grid_cell_rect(selection_, columns));
    }
}

} // namespace zorvane
