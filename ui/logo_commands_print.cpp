#include "ui/logo_command_handlers.h"
#include "ui/logo_view.h"
#include "ui/print_turtle.h"

// The grid's turtle always runs at the windows' limit of 10240 steps.
void LogoPrintTurtle(LogoWindow* record) {
    if (const ExprNode* program =
            LogoSelectedProgram(record, "You must select a turtle to print.")) {
        record->turtle_state.max_steps = kDefaultMaxSteps;
        print_turtle(record->hwnd, &record->turtle_state, program);
    }
}
