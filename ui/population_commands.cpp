// The population window's commands on the whole population: breeding,
// going back a generation, the marks of every lifer, and the population
// files.

#include "platform/cursor.h"
#include "platform/status_line.h"
#include "ui/file_commands.h"
#include "ui/population_status_bar.h"
#include "ui/population_window.h"

#include <vector>

namespace zorvane {

std::vector<int> PopulationWindow::take_retired() {
    std::vector<int> retired;
    for (int i = 0; i < num_turtles_ && i < cur_pop_->params.pop_size; ++i) {
        if (!(marks_[i] & kLiveMark)) {
            retired.push_back(i);
            marks_[i] |= kLiveMark;
        }
    }
    return retired;
}

bool PopulationWindow::can_revert() const {
    return prev_pop_ && EvolutionDriver::can_revert(*prev_pop_);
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
    const std::vector<int> retired = take_retired();
    // Cell i shows lifer i of whichever buffer ends up shown.
    const std::vector<CellImage*> cells = cells_to_draw();
    SessionJournal& journal = session_->journal();
    // Scoring writes the texts while the trees are in the cache, so the
    // journal need not walk them again.
    ProgramTexts texts;
    driver_.evolve(cur_pop_, prev_pop_, n, retired,
                   {&turtle_state_, multipliers_, cells.data(), &texts},
                   [&](const Population& generation) {
                       prev_generation_ = journal.current_generation();
                       JournalView view = journal_view(generation);
                       view.texts = &texts;
                       journal.record_bred(view, driver_.lineage());
                   });
    write_session();
}

void PopulationWindow::evolve_five() {
    evolve_gens(5);
}

void PopulationWindow::revert_pop() {
    if (!can_revert()) {
        SetStatusText(this, "Nothing to revert yet.");
        return;
    }
    Busy busy(*this);
    WaitCursor wait;
    const std::vector<int> retired = take_retired();
    const std::vector<CellImage*> cells = cells_to_draw();
    driver_.revert(cur_pop_, prev_pop_, retired, {&turtle_state_, multipliers_, cells.data()});
    SessionJournal& journal = session_->journal();
    const int shown = journal.current_generation();
    // The other buffer may hold a generation from before a load, which this
    // session knows nothing of: it comes in as a first generation.
    if (prev_generation_ < 0 ||
        !journal.record_current(prev_generation_, JournalEvent::Revert, journal_view(*cur_pop_))) {
        journal.record_created(journal_view(*cur_pop_));
    }
    prev_generation_ = shown;
    write_session();
}

void PopulationWindow::mark_all(bool live) {
    for (std::uint16_t& mark : marks_) {
        mark = live ? (mark | kLiveMark) : (mark & ~kLiveMark);
    }
    invalidate();
    session_->journal().record_edit(live ? JournalEvent::AllLive : JournalEvent::AllRetire, -1,
                                    journal_view(*cur_pop_));
    write_session();
}

void PopulationWindow::all_retire() {
    mark_all(false);
}

void PopulationWindow::all_live() {
    mark_all(true);
}

void PopulationWindow::adopt_programs(Population* from, int count) {
    Busy busy(*this);
    for (int i = 0; i < count && i < num_turtles_ && i < from->params.pop_size; ++i) {
        set_lifer_program(&cur_pop_->lifers[i], take_lifer_program(&from->lifers[i]));
    }
    make_pop_picts();
    start_session();
}

void PopulationWindow::save_pop() {
    zorvane::save_pop(this, *cur_pop_);
}

// Also after a cancelled dialog the pictures and statistics are made anew;
// marks and selection stay. A file that was read starts a new session, whose
// first generation is the population as loaded.
void PopulationWindow::load_pop() {
    Busy busy(*this);
    const bool loaded = zorvane::load_pop(this, cur_pop_.get()) >= 0;
    {
        WaitCursor wait;
        make_pop_picts();
    }
    if (loaded) {
        start_session();
    }
}

} // namespace zorvane
