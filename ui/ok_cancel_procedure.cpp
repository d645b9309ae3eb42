/*
 * An OK counts only once accept() agrees, which sets confirmed_ and ends the dialog; a refusal
 * leaves both untouched, and the runner returns the flag, not the dialog's own result.
 */
#include "ui/ok_cancel_procedure.h"

#include "resources/ids.h"

void OkCancelProcedure::command(ModalDialog& dialog, int id) {
    if (id == res::kCmdOk) {
        if (accept(dialog)) {
            confirmed_ = true;
            dialog.end(res::kCmdOk);
        }
    } else if (id == res::kCmdCancel) {
        confirmed_ = false;
        dialog.end(res::kCmdCancel);
    }
}

bool run_ok_cancel_dialog(QWidget* owner, int dialog_id, OkCancelProcedure& procedure) {
    run_dialog(owner, dialog_id, procedure);
    return procedure.confirmed();
}
