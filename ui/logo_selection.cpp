/*
 * Guards the commands that need a turtle: the selected index must lie within both the window's
 * cells and the population, or the caller's message is shown and the result is false or null.
 */
#include "platform/alert.h"
#include "ui/logo_command_handlers.h"
#include "ui/logo_view.h"

bool LogoCheckSelection(LogoWindow* record, const char* message) {
    if (record->selected < 0 || record->selected >= record->num_turtles ||
        record->selected >= record->cur_pop->params.pop_size) {
        MessageAlert(record->hwnd, message);
        return false;
    }
    return true;
}

ExprNode* LogoSelectedProgram(LogoWindow* record, const char* message) {
    if (!LogoCheckSelection(record, message)) {
        return nullptr;
    }
    return record->cur_pop->lifers[record->selected].program;
}
