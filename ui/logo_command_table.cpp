/*
 * Ties command ids to the functions that carry them out on a window's record. LogoCommand runs the
 * first entry with the given id, and its result tells whether there was one, not whether the
 * handler achieved anything. It does not ask LogoCommandEnabled, which is a separate question for
 * the caller.
 */
#include "resources/ids.h"
#include "ui/logo_command_handlers.h"
#include "ui/logo_commands.h"

namespace {

// The editor's redraw id reaches this window too and is swallowed.
void swallow(LogoWindow*) {}

constexpr LogoCommandEntry kCommands[] = {
    {res::kCmdEvolve, LogoEvolvePop},
    {res::kCmdRevert, LogoRevertPop},
    {res::kCmdEvolveFive, LogoEvolveFive},
    {res::kCmdAllRetire, LogoAllRetire},
    {res::kCmdAllLive, LogoAllLive},
    {res::kCmdEditTurtle, LogoEditTurtle},
    {res::kCmdMutate, LogoMutateTurtle},
    {res::kCmdLoadTurtle, LogoLoadTurtle},
    {res::kCmdSaveTurtle, LogoSaveTurtle},
    {res::kCmdSaveTurtleEps, LogoSaveTurtleEps},
    {res::kCmdSaveTurtleMetafile, LogoSaveTurtleMetafile},
    {res::kCmdSaveTurtlePng, LogoSaveTurtlePng},
    {res::kCmdSaveTurtleSvg, LogoSaveTurtleSvg},
    {res::kCmdSavePopulation, LogoSavePop},
    {res::kCmdLoadPopulation, LogoLoadPop},
    {res::kCmdPrintTurtle, LogoPrintTurtle},
    {res::kCmdCopy, LogoCopyTurtle},
    {res::kCmdPaste, LogoPasteTurtle},
    {res::kEngineRedraw, swallow},
};

} // namespace

bool LogoCommandEnabled(const LogoWindow* record, int id) {
    // Revert is the one command with a condition; other ids count as enabled, even one the table
    // does not list.
    return id != res::kCmdRevert || LogoCanRevert(record);
}

bool LogoCommand(LogoWindow* record, int id) {
    for (const LogoCommandEntry& entry : kCommands) {
        if (entry.id == id) {
            entry.handler(record);
            return true;
        }
    }
    return false;
}
