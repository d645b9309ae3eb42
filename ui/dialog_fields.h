#pragma once
// How the program's dialogs take their fields: the text of a field, its
// whole number, and the dialogs that OK closes once the fields are
// taken and Cancel (Escape, the close box) closes with nothing taken.

#include "platform/modal_dialog.h"

#include <cstdint>
#include <string>

namespace zorvane {

// What a dialog reads of a text field: at most 31 bytes of it.
inline constexpr int kDialogFieldMax = 31;
std::string dialog_field(const ModalDialog& dialog, int id);

// The whole number in field id: digits only, from low to high (low at least
// 1); else 0 after an alert over the dialog that says why, naming the field
// and the unit ("The width is empty: give 1 to 8192 pixels.", "The width
// \"12a\" is not a whole number from 1 to 8192 pixels.").
int checked_whole_number(ModalDialog& dialog, int id, const char* name, int low, int high,
                         const char* unit);

class OkCancelHandler : public DialogHandler {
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
bool run_ok_cancel_dialog(QWidget* owner, int dialog_id, OkCancelHandler& handler);

} // namespace zorvane
