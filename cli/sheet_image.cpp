#include "cli/sheet_image.h"

#include "evolve/evolution_driver.h"
#include "platform/cell_grid.h"

#include <QPainter>
#include <vector>

QImage population_sheet(Population* pop, int count, int columns) {
    std::vector<QImage> pictures;
    pictures.reserve(static_cast<std::size_t>(count));
    std::vector<CellImage*> cells(static_cast<std::size_t>(pop->params.pop_size), nullptr);
    for (int i = 0; i < count && i < pop->params.pop_size; ++i) {
        pictures.push_back(zorvane::new_cell_picture());
        cells[static_cast<std::size_t>(i)] = zorvane::cell_pixels(pictures.back());
    }
    TurtleState turtle = initial_turtle_state();
    const FitnessMultipliers weights{pop->params.fwdmult,  pop->params.turnmult,
                                     pop->params.loopmult, pop->params.clrmult,
                                     pop->params.rptmult,  pop->params.repmult};
    score_population(pop, {&turtle, weights, cells.data()});

    QImage sheet(zorvane::kCellPitch * columns, zorvane::grid_height(count, columns),
                 QImage::Format_RGB32);
    if (sheet.isNull()) {
        return sheet;
    }
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        zorvane::paint_cell(painter, zorvane::grid_cell_rect(static_cast<int>(i), columns),
                            pictures[i], zorvane::CellMark::Live);
    }
    return sheet;
}
