#include "platform/cursor.h"
#include "ui/logo_command_handlers.h"

#include <vector>

namespace {

// The retired lifers, which the driver's retire step gives the lowest
// fitness; from then on they are live again.
std::vector<int> take_retired(LogoWindow* record) {
    std::vector<int> retired;
    for (int i = 0; i < record->num_turtles && i < record->cur_pop->pop_size; ++i) {
        if (!(record->marks[i] & kLiveMark)) {
            retired.push_back(i);
            record->marks[i] |= kLiveMark;
        }
    }
    return retired;
}

// Busy and under the wait cursor for the guard's lifetime.
class PopulationWork {
public:
    explicit PopulationWork(LogoWindow* record) : record_(record) { record_->busy = 1; }
    ~PopulationWork() {
        LogoInvalidate(record_);
        record_->busy = 0;
    }
    PopulationWork(const PopulationWork&) = delete;
    PopulationWork& operator=(const PopulationWork&) = delete;

private:
    LogoWindow* record_;
    WaitCursor wait_;
};

} // namespace

bool LogoCanRevert(const LogoWindow* record) {
    return record->prev_pop && EvolutionDriver::can_revert(*record->prev_pop);
}

void LogoEvolvePop(LogoWindow* record) {
    LogoEvolveGens(record, 1);
}

void LogoEvolveGens(LogoWindow* record, int n) {
    if (n < 1) {
        return;
    }
    PopulationWork work(record);
    const std::vector<int> retired = take_retired(record);
    // Cell i shows lifer i of whichever buffer ends up shown.
    const std::vector<CellImage*> cells = LogoCellPixels(record);
    record->driver.evolve(record->cur_pop, record->prev_pop, n, retired,
                          {&record->turtle_state, record->multipliers, cells.data()});
}

void LogoEvolveFive(LogoWindow* record) {
    LogoEvolveGens(record, 5);
}

void LogoRevertPop(LogoWindow* record) {
    if (!LogoCanRevert(record)) {
        return;
    }
    PopulationWork work(record);
    const std::vector<int> retired = take_retired(record);
    const std::vector<CellImage*> cells = LogoCellPixels(record);
    record->driver.revert(record->cur_pop, record->prev_pop, retired,
                          {&record->turtle_state, record->multipliers, cells.data()});
}
