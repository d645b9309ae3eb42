#pragma once
// The population window's commands, dispatched by id. Each command is a small
// function of its own file (logo_commands_*.cpp) listed in the table of
// logo_command_table.cpp; an id without an entry is not handled and does
// nothing in this window.

#include "ui/logo_window.h"

using LogoCommandHandler = void (*)(LogoWindow* record);

struct LogoCommandEntry {
    int id;
    LogoCommandHandler handler;
};

// Runs the handler of id; false when the window has none.
bool LogoCommand(LogoWindow* record, int id);

// Whether command id can run now: Revert only once a generation was bred.
bool LogoCommandEnabled(const LogoWindow* record, int id);
