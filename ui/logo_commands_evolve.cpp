#include "evolve/fitness.h"
#include "evolve/population_pictures.h"
#include "interp/parallel_for.h"
#include "platform/cursor.h"
#include "ui/logo_command_handlers.h"

namespace {

// Every retired lifer gets the lowest fitness and is live again, so the next
// generation starts all live and its parents are, in effect, the live ones.
void retire_step(LogoWindow* record) {
    for (int i = 0; i < record->num_turtles && i < record->cur_pop->params.pop_size; ++i) {
        if (!(record->marks[i] & kLiveMark)) {
            record->cur_pop->lifers[i].fitness = 0.0;
            record->marks[i] |= kLiveMark;
        }
    }
}

void breed_next(LogoWindow* record) {
    scale_population(record->cur_pop.get());
    free_population_programs(record->prev_pop.get());
    breed_population(process_random(), *record->cur_pop, record->prev_pop.get());
    std::swap(record->cur_pop, record->prev_pop);
}

// A generation's fitness from measure runs alone, without making pictures:
// a measure run counts what a draw run would.
void measure_fitness(LogoWindow* record) {
    make_population_pictures(record->cur_pop.get(), &record->turtle_state, record->multipliers, nullptr,
                             hardware_threads());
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
    const Population* other = record->prev_pop.get();
    if (!other) {
        return false;
    }
    for (int i = 0; i < other->params.pop_size; ++i) {
        if (other->lifers[i].program) {
            return true;
        }
    }
    return false;
}

void LogoEvolvePop(LogoWindow* record) {
    LogoEvolveGens(record, 1);
}

void LogoEvolveGens(LogoWindow* record, int n) {
    if (n < 1) {
        return;
    }
    PopulationWork work(record);
    retire_step(record);
    for (int g = 0; g < n; ++g) {
        breed_next(record);
        if (g < n - 1) {
            measure_fitness(record);
        } else {
            LogoMakePopPicts(record);
        }
        scale_population(record->cur_pop.get());
    }
}

void LogoEvolveFive(LogoWindow* record) {
    LogoEvolveGens(record, 5);
}

void LogoRevertPop(LogoWindow* record) {
    if (!LogoCanRevert(record)) {
        return;
    }
    PopulationWork work(record);
    retire_step(record);
    std::swap(record->cur_pop, record->prev_pop);
    LogoMakePopPicts(record);
    scale_population(record->cur_pop.get());
}
