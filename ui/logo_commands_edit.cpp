#include "ui/engine_view.h"
#include "ui/logo_command_handlers.h"

// The editor works on a copy of its own, so nothing the population does later
// reaches it.
void LogoEditTurtle(LogoWindow* record) {
    const ExprNode* program = LogoSelectedProgram(record, "You must select a turtle to copy.");
    if (!program) {
        return;
    }
    if (EngineWindowView* editor = EngineWindowCreate(copy_expr_tree(program))) {
        editor->show();
    }
}
