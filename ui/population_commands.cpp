// The population window's commands on the whole population: breeding,
// going back a generation, the marks of every lifer, and the population
// files.

#include "evolve/fitness.h"
#include "evolve/population_pictures.h"
#include "interp/parallel_for.h"
#include "platform/cursor.h"
#include "ui/pop_files.h"
#include "ui/population_window.h"

namespace zorvane {

// Every retired lifer gets the lowest fitness and is live again, so the next
// generation starts all live and its parents are, in effect, the live ones.
void PopulationWindow::retire_step() {
    for (int i = 0; i < num_turtles_ && i < cur_pop_->pop_size; ++i) {
        if (!(marks_[i] & kLiveMark)) {
            cur_pop_->lifers[i].fitness = 0.0;
            marks_[i] |= kLiveMark;
        }
    }
}

void PopulationWindow::breed_next() {
    scale_population(cur_pop_);
    free_population_programs(prev_pop_);
    breed_population(process_random(), *cur_pop_, prev_pop_);
    std::swap(cur_pop_, prev_pop_);
}

// A generation's fitness from measure runs alone, without making pictures:
// a measure run counts what a draw run would.
void PopulationWindow::measure_fitness() {
    make_population_pictures(cur_pop_, &turtle_state_, multipliers_, nullptr, hardware_threads());
}

bool PopulationWindow::can_revert() const {
    const Population* other = prev_pop_;
    if (!other) {
        return false;
    }
    for (int i = 0; i < other->pop_size; ++i) {
        if (other->lifers[i].program) {
            return true;
        }
    }
    return false;
}

void PopulationWindow::evolve_pop() {
    evolve_gens(1);
}

void PopulationWindow::evolve_gens(int n) {
    if (n < 1) {
        return;
    }
    Busy busy(*this);
    WaitCursor wait;
    retire_step();
    for (int g = 0; g < n; ++g) {
        breed_next();
        if (g < n - 1) {
            measure_fitness();
        } else {
            make_pop_picts();
        }
        scale_population(cur_pop_);
    }
}

void PopulationWindow::evolve_five() {
    evolve_gens(5);
}

void PopulationWindow::revert_pop() {
    if (!can_revert()) {
        return;
    }
    Busy busy(*this);
    WaitCursor wait;
    retire_step();
    std::swap(cur_pop_, prev_pop_);
    make_pop_picts();
    scale_population(cur_pop_);
}

void PopulationWindow::mark_all(bool live) {
    for (std::uint16_t& mark : marks_) {
        mark = live ? (mark | kLiveMark) : (mark & ~kLiveMark);
    }
    invalidate();
}

void PopulationWindow::all_retire() {
    mark_all(false);
}

void PopulationWindow::all_live() {
    mark_all(true);
}

void PopulationWindow::save_pop() {
    zorvane::save_pop(this, *cur_pop_);
}

// Also after a cancelled dialog the pictures and statistics are made anew;
// marks and selection stay.
void PopulationWindow::load_pop() {
    Busy busy(*this);
    if (zorvane::load_pop(this, cur_pop_)) {
        WaitCursor wait;
        make_pop_picts();
        scale_population(cur_pop_);
    }
}

} // namespace zorvane
