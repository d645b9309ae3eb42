#pragma once
// A dialog that OK closes once its fields are taken, and Cancel (Escape, the
// close box) closes with nothing taken.

#include "platform/modal_dialog.h"

class OkCancelProcedure : public DialogProcedure {
public:
    bool confirmed() const { return confirmed_; }
    void command(ModalDialog& dialog, int id) final;

protected:
    // OK was pressed: takes the fields; false keeps the dialog open.
    virtual bool accept(ModalDialog& dialog) = 0;

private:
    bool confirmed_ = false;
};

// Runs dialog `dialog_id` over owner; true when it ended with OK.
bool run_ok_cancel_dialog(QWidget* owner, int dialog_id, OkCancelProcedure& procedure);
