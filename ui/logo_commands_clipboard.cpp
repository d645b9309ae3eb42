/*
 * Both commands ask the selection helper first, which shows the given alert and ends the command
 * when no turtle is selected, before the clipboard code is called.
 */
#include "ui/logo_command_handlers.h"
#include "ui/logo_view.h"
#include "ui/turtle_clipboard.h"

void LogoCopyTurtle(LogoWindow* record) {
    if (const ExprNode* program =
            LogoSelectedProgram(record, "You must select a turtle to copy.")) {
        copy_turtle(record->hwnd, &record->turtle_state, program);
    }
}

void LogoPasteTurtle(LogoWindow* record) {
    if (LogoCheckSelection(record, "You must select a turtle to paste onto.")) {
        paste_turtle(record->hwnd, record);
    }
}
