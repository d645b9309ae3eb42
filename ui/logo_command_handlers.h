#pragma once
// The handlers of the population window's commands, one file each
// (logo_commands_*.cpp), listed by id in logo_command_table.cpp.

#include "ui/logo_window.h"

// The selection check of the commands that act on the selected lifer: false,
// after alerting message over the window, when no cell is selected.
bool LogoCheckSelection(LogoWindow* record, const char* message);
// The selected lifer's program after the check; null when there is no
// selection (alerted) or the lifer holds no program (nothing to work on).
ExprNode* LogoSelectedProgram(LogoWindow* record, const char* message);

// Whether the other buffer holds a generation to go back to: not before the
// first Evolve.
bool LogoCanRevert(const LogoWindow* record);

void LogoEvolvePop(LogoWindow* record);
// Breeds n generations; the first n - 1 are measured only, the last drawn.
void LogoEvolveGens(LogoWindow* record, int n);
void LogoEvolveFive(LogoWindow* record);
void LogoRevertPop(LogoWindow* record);
void LogoAllRetire(LogoWindow* record);
void LogoAllLive(LogoWindow* record);
void LogoMutateTurtle(LogoWindow* record);
void LogoEditTurtle(LogoWindow* record);

void LogoSaveTurtle(LogoWindow* record);
void LogoLoadTurtle(LogoWindow* record);
void LogoSaveTurtleEps(LogoWindow* record);
void LogoSaveTurtleMetafile(LogoWindow* record);
void LogoSaveTurtlePng(LogoWindow* record);
void LogoSaveTurtleSvg(LogoWindow* record);
void LogoSavePop(LogoWindow* record);
void LogoLoadPop(LogoWindow* record);

void LogoCopyTurtle(LogoWindow* record);
void LogoPasteTurtle(LogoWindow* record);
void LogoPrintTurtle(LogoWindow* record);
