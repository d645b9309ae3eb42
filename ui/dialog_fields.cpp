#include "ui/dialog_fields.h"

#include "platform/modal_dialog.h"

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
