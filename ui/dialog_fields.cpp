#include "ui/dialog_fields.h"

#include "resources/ids.h"

namespace zorvane {

std::string dialog_field(const ModalDialog& dialog, int id) {
    return dialog.text(id).toUtf8().left(kDialogFieldMax).toStdString();
}

std::int64_t leading_number(const std::string& text, std::int64_t max) {
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        if (value >= max) {
            return max;
        }
    }
    return value;
}

void OkCancelHandler::command(ModalDialog& dialog, int id) {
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

bool run_ok_cancel_dialog(QWidget* owner, int dialog_id, OkCancelHandler& handler) {
    run_dialog(owner, dialog_id, handler);
    return handler.confirmed();
}

} // namespace zorvane
