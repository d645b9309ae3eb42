/*
 * Reads and checks dialog fields, and turns OK and Cancel into the answer of run_ok_cancel_dialog.
 */
#include "ui/dialog_fields.h"

#include "output/text_format.h"
#include "platform/alert.h"
#include "resources/ids.h"

namespace zorvane {

std::string dialog_field(const ModalDialog& dialog, int id) {
    // The cut comes after the conversion because the limit counts UTF-8 bytes, not characters.
    return dialog.text(id).toUtf8().left(kDialogFieldMax).toStdString();
}

int checked_whole_number(ModalDialog& dialog, int id, const char* name, int low, int high,
                         const char* unit) {
    const std::string text = dialog_field(dialog, id);
    int value = 0;
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        // The cap is one above high, so that too large a number is refused rather than held at
        // high and accepted: for 1 to 8192, 9000 is read as 8193. Adding in 64 bits keeps high + 1
        // from overflowing.
        const std::int64_t typed = leading_number(text, high + std::int64_t{1});
        value = typed >= low && typed <= high ? static_cast<int>(typed) : 0;
    }
    if (value == 0) {
        if (text.empty()) {
            MessageAlertf(&dialog, "The %s is empty: give %d to %d %s.", name, low, high, unit);
        } else {
            MessageAlertf(&dialog, "The %s \"%s\" is not a whole number from %d to %d %s.", name,
                          text.c_str(), low, high, unit);
        }
    }
    return value;
}

void OkCancelHandler::command(ModalDialog& dialog, int id) {
    if (id == res::kCmdOk) {
        // When accept refuses, nothing else happens: the dialog stays open and confirmed_ keeps
        // its value.
        if (accept(dialog)) {
            confirmed_ = true;
            dialog.end(res::kCmdOk);
        }
    } else if (id == res::kCmdCancel) {
        confirmed_ = false;
        dialog.end(res::kCmdCancel);
    }
}

bool run_ok_cancel_dialog(QWidget* owner, int dialog_id, OkCancelHandler& handler) {
    run_dialog(owner, dialog_id, handler);
    return handler.confirmed();
}

} // namespace zorvane
