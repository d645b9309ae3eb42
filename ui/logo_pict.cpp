#include "interp/fit.h"
#include "platform/painter_surface.h"
#include "ui/logo_view.h"
#include "ui/logo_window.h"

#include <QPainter>

void LogoMakePict(LogoWindow* record, int i) {
    Lifer& lifer = record->cur_pop->lifers[i];
    QImage& picture = record->cell_pictures[i];
    if (!picture.isNull()) {
        picture.fill(Qt::white);
    }
    if (!lifer.program) {
        // A buffer that was never bred: a blank picture and the fitness of
        // a turtle that did nothing.
        reset_turtle(&record->turtle_state);
    } else if (picture.isNull()) {
        draw_fitted(nullptr, &record->turtle_state, lifer.program, kCellSize, kCellSize);
    } else {
        QPainter painter(&picture);
        PainterSurface surface(painter);
        draw_fitted(&surface, &record->turtle_state, lifer.program, kCellSize, kCellSize);
    }
    lifer.fitness = evaluate_fitness(record->turtle_state, record->multipliers);
}

void LogoMakePopPicts(LogoWindow* record) {
    for (int i = 0; i < record->cur_pop->pop_size && i < record->num_turtles; ++i) {
        LogoMakePict(record, i);
    }
}

void LogoSetProgram(LogoWindow* record, ExprNode* program) {
    const int i = record->selected;
    if (i < 0 || i >= record->num_turtles) {
        free_expr_tree(program);
        return;
    }
    set_lifer_program(&record->cur_pop->lifers[i], program);
    LogoMakePict(record, i);
    LogoInvalidateCell(record, i);
}

void LogoInvalidateCell(LogoWindow* record, int i) {
    if (record->hwnd) {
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
