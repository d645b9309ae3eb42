/*
 * Holds the key table as constant data and hands it out as a span, which stays valid for the whole
 * run because the table has static storage.
 */
#include "resources/accelerators.h"

#include "resources/ids.h"

namespace {

// Match the modifier as well as the key: Ctrl+Z is Undo, Ctrl+Shift+Z is Redo. The same keys and
// commands stand in kCommandRows (resources/commands.h), so a change here needs its twin there.
constexpr Accelerator kTable[] = {
    {Accelerator::Alt, '/', res::kCmdAbout},          {Accelerator::Alt, '?', res::kCmdAbout},
    {Accelerator::Ctrl, 'B', res::kCmdKeepFavourite}, {Accelerator::Ctrl, 'C', res::kCmdCopy},
    {Accelerator::Ctrl, 'D', res::kCmdEditTurtle},    {Accelerator::Ctrl, 'E', res::kCmdEvolve},
    {Accelerator::Ctrl, 'F', res::kCmdEvolveFive},    {Accelerator::Ctrl, 'G', res::kCmdLineage},
    {Accelerator::Ctrl, 'H', res::kCmdHistory},       {Accelerator::Ctrl, 'K', res::kCmdAllRetire},
    {Accelerator::Ctrl, 'L', res::kCmdAllLive},       {Accelerator::Ctrl, 'M', res::kCmdMutate},
    {Accelerator::Ctrl, 'N', res::kCmdNewPopulation}, {Accelerator::Ctrl, 'O', res::kCmdLoadTurtle},
    {Accelerator::Ctrl, 'P', res::kCmdPrintTurtle},   {Accelerator::Ctrl, 'Q', res::kCmdExit},
    {Accelerator::Ctrl, 'R', res::kCmdRevert},        {Accelerator::Ctrl, 'S', res::kCmdSaveTurtle},
    {Accelerator::Ctrl, 'V', res::kCmdPaste},         {Accelerator::Ctrl, 'W', res::kCmdClose},
    {Accelerator::Ctrl, 'X', res::kCmdCut},           {Accelerator::Ctrl, 'Y', res::kCmdRedo},
    {Accelerator::Ctrl, 'Z', res::kCmdUndo},          {Accelerator::CtrlShift, 'Z', res::kCmdRedo},
};

} // namespace

std::span<const Accelerator> accelerator_table() {
    return kTable;
}
