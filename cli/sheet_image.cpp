/*
 * Draws the grid one row of cells at a time, as the encoder asks for rows through paint_row. Each
 * worker has its own RowPainter, found by the worker's number, so rows drawn at the same time
 * share no picture or band.
 */
#include "cli/sheet_image.h"

#include "interp/cell_picture.h"
#include "output/png_encoder.h"
#include "parallel/parallel_for.h"
#include "platform/cell_grid.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace {

// What a worker keeps from one row of cells to the next.
struct RowPainter {
    QImage band;
    QImage picture = zorvane::new_cell_picture();
    MoveLog log;
};

} // namespace

std::vector<unsigned char> population_sheet_png(const Population& pop, int count, int columns) {
    const int width = zorvane::kCellPitch * columns;
    const int cells = std::min(count, pop.params.pop_size);
    const int threads = hardware_threads();
    std::vector<RowPainter> painters(static_cast<std::size_t>(threads));
    const auto paint_row = [&](int top, int, int worker) -> PixelRows {
        RowPainter& row = painters[static_cast<std::size_t>(worker)];
        // Made on a worker's first row and kept for its later ones. If it is still null, the empty
        // result below reports the failure.
        if (row.band.isNull()) {
            row.band = QImage(width, zorvane::kCellPitch, QImage::Format_RGB32);
        }
        CellImage* cell = zorvane::cell_pixels(row.picture);
        if (row.band.isNull() || !cell) {
            return {};
        }
        row.band.fill(Qt::white);
        QPainter painter(&row.band);
        painter.translate(0, -top);
        // The division comes first: with 10 columns, top 200 gives row 2 and first cell 20. The
        // translation above moves that row to the top of the band.
        const int first = top / zorvane::kCellPitch * columns;
        for (int i = first; i < std::min(first + columns, cells); ++i) {
            make_program_picture(TurtleStart{}, pop.lifers[i].program, &row.log, cell);
            zorvane::paint_cell(painter, zorvane::grid_cell_rect(i, columns), row.picture,
                                zorvane::CellMark::Live);
        }
        // These pixels belong to the worker's band, so they last only until that worker paints its
        // next row. The stride is counted in pixels, not bytes.
        return {reinterpret_cast<const std::uint32_t*>(row.band.constBits()),
                row.band.bytesPerLine() / static_cast<int>(sizeof(std::uint32_t))};
    };
    return encode_png(width, zorvane::grid_height(count, columns), zorvane::kCellPitch, threads,
                      paint_row);
}
