#include "evolve/genetic_ops.h"
#include "ui/logo_command_handlers.h"

// Only the selected lifer's picture and fitness change; the statistics wait
// for the next Evolve, Revert or Load Population.
void LogoMutateTurtle(LogoWindow* record) {
    if (!LogoSelectedProgram(record, "You must select a turtle to mutate.")) {
        return;
    }
    const PopParams& params = record->cur_pop->params;
    Lifer& lifer = record->cur_pop->lifers[record->selected];
    mutate_program(process_random(), &lifer.program, params.max_depth, params.max_child,
                   params.pfnode, params.pcolor);
    LogoMakePict(record, record->selected);
    LogoInvalidateCell(record, record->selected);
}
