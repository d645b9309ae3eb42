/*
 * Turns programs into cell pictures and fitness values, and asks for repaints. A single lifer is
 * scored directly and a whole population through the driver, both with the window's one turtle
 * state. Scoring does not repaint: LogoSetProgram adds that step itself, while callers of
 * LogoMakePict and LogoMakePopPicts must do so.
 */
#include "interp/cell_picture.h"
#include "ui/logo_view.h"
#include "ui/logo_window.h"

#include <cstdint>
#include <vector>

void LogoMakePict(LogoWindow* record, int i) {
    Lifer& lifer = record->cur_pop->lifers[i];
    MoveLog log;
    make_program_picture(&record->turtle_state, lifer.program, &log,
                         cell_pixels(record->cell_pictures[i]));
    // The run above works on turtle_state and the fitness is read from the same record, so no
    // other run may come between the two.
    lifer.fitness = evaluate_fitness(record->turtle_state, record->multipliers);
}

std::vector<CellImage*> LogoCellPixels(LogoWindow* record) {
    // The entries start as null, so lifers beyond num_turtles keep a null pointer.
    std::vector<CellImage*> cells(static_cast<std::size_t>(record->cur_pop->pop_size));
    for (int i = 0; i < record->cur_pop->pop_size && i < record->num_turtles; ++i) {
        cells[static_cast<std::size_t>(i)] = cell_pixels(record->cell_pictures[i]);
    }
    return cells;
}

void LogoMakePopPicts(LogoWindow* record) {
    const std::vector<CellImage*> cells = LogoCellPixels(record);
    record->driver.score(record->cur_pop,
                         {&record->turtle_state, record->multipliers, cells.data()});
}

void LogoSetProgram(LogoWindow* record, ExprNode* program) {
    const int i = record->selected;
    if (i < 0 || i >= record->num_turtles) {
        // The caller has already given the program away, so with no lifer to receive it, it must
        // be freed here.
        free_expr_tree(program);
        return;
    }
    // The new program has to be in the lifer before LogoMakePict, which runs whatever program it
    // finds there.
    set_lifer_program(&record->cur_pop->lifers[i], program);
    LogoMakePict(record, i);
    LogoInvalidateCell(record, i);
}

void LogoInvalidateCell(LogoWindow* record, int i) {
    if (!record->show_grid) {
        // The zoom view may show this lifer, fitted to the whole client.
        LogoInvalidate(record);
    } else if (record->hwnd) {
        record->hwnd->grid()->update_grid_rect(LogoCellRect(record, i).adjusted(-4, -4, 4, 4));
    }
}

void LogoInvalidate(LogoWindow* record) {
    if (record->hwnd) {
        record->hwnd->grid()->viewport()->update();
    }
}

const ExprNode* LogoZoomProgram(const LogoWindow* record) {
    if (record->zoom_lifer < 0 || !record->cur_pop || record->zoom_lifer >= record->num_turtles) {
        return nullptr;
    }
    return record->cur_pop->lifers[record->zoom_lifer].program;
}
