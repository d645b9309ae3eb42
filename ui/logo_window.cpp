/*
 * Builds and releases a population window. Creation makes the record and its arrays, then the
 * window that takes them over, then the turtle state and multipliers, and last the populations,
 * whose scoring needs all of these. Until the window exists a failure must delete the record by
 * hand; from then on deleting the window releases everything.
 */
#include "ui/logo_window.h"

#include "evolve/grow.h"
#include "platform/alert.h"
#include "ui/logo_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <new>

namespace {

// The per-turtle arrays; false when memory ran out.
bool allocate_cells(LogoWindow* record, int count) {
    try {
        // Turtles start live and with null pictures; the real images are made later, in
        // LogoInitPops.
        record->marks.assign(count, kLiveMark);
        record->cell_pictures.assign(count, QImage());
    } catch (const std::bad_alloc&) {
        record->marks.clear();
        record->cell_pictures.clear();
        return false;
    }
    return true;
}

bool LogoInitPops(LogoWindow* record, const PopParams& params) {
    record->busy = 1;
    record->cur_pop = new_population(params);
    record->prev_pop = new_population(params);
    if (!record->cur_pop || !record->prev_pop) {
        MessageAlert(record->hwnd, "Not enough memory to allocate populations.");
        // busy stays 1 on this path, as the caller deletes the window at once.
        return false;
    }
    for (QImage& picture : record->cell_pictures) {
        // A picture that cannot be made leaves its cell unpainted.
        picture = new_cell_picture();
    }
    // The programs must exist before LogoMakePopPicts runs them, and the images above before it
    // collects their pixels.
    random_population(process_random(), record->cur_pop);
    LogoMakePopPicts(record);
    record->busy = 0;
    return true;
}

} // namespace

QRect LogoPlacement() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry().adjusted(5, 5, -5, -5);
    }
    // A QRect made from two corners includes both, so this one is 994 wide (1003 - 10 + 1) and 738
    // high.
    return QRect(QPoint(10, 10), QPoint(1003, 747));
}

LogoWindowView* LogoWindowCreate(const PopParams& params) {
    auto* record = new (std::nothrow) LogoWindow;
    if (!record) {
        MessageAlert(nullptr, "Could not allocate memory for LogoWindow [1].");
        return nullptr;
    }
    // num_turtles is 16 bits wide; the settings never give more than that.
    record->num_turtles = static_cast<std::int16_t>(params.pop_size & 0xFFFF);
    if (!allocate_cells(record, record->num_turtles)) {
        delete record;
        MessageAlert(nullptr, "Could not allocate memory for LogoWindow [2].");
        return nullptr;
    }
    auto* window = new LogoWindowView(record);
    const QRect placement = LogoPlacement();
    window->move(placement.topLeft());
    window->resize(placement.size());

    // Scoring in LogoInitPops reads the turtle state and the multipliers, so both are set before
    // it is called.
    record->turtle_state = initial_turtle_state();
    record->multipliers = fitness_multipliers(params);
    record->selected = -1;
    record->show_grid = 1;

    if (!LogoInitPops(record, params)) {
        MessageAlert(window, "Could not initialize populations.");
        delete window; // releases whichever population was made
        return nullptr;
    }
    window->grid()->relayout();
    return window;
}

void LogoDestroy(LogoWindow* record) {
    // Either pointer may be null after a creation that failed half-way. The programs are freed
    // first, because they are reached through the population.
    for (Population* pop : {record->cur_pop, record->prev_pop}) {
        if (pop) {
            free_population_programs(pop);
            free_population(pop);
        }
    }
    // The view must forget the record before it is deleted, or its destructor would destroy it a
    // second time.
    if (record->hwnd) {
        record->hwnd->detach_record();
    }
    delete record;
}
