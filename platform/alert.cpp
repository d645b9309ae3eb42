/*
 * Holds the alert's text in one static buffer and shows it in a modal dialog. MessageAlert and
 * MessageAlertf fill the buffer first, and the dialog's handler reads it when the dialog is set
 * up. The text stays there afterwards, for a null text to show again.
 */
#include "platform/alert.h"

#include "platform/modal_dialog.h"
#include "resources/ids.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zorvane {

namespace {

char g_alert_text[kAlertTextMax + 1];

// Cuts at most kAlertTextMax bytes, never inside a UTF-8 character.
void store_alert_text(const char* text) {
    std::size_t length = std::strlen(text);
    if (length > kAlertTextMax) {
        length = kAlertTextMax;
        // text[length] is the first byte left out; a continuation byte there means the cut splits
        // a character. For one at bytes 510 to 512, length drops from 511 to 510.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::memcpy(g_alert_text, text, length);
    g_alert_text[length] = '\0';
}

class AlertHandler : public DialogHandler {
public:
    void init(ModalDialog& dialog) override {
        dialog.set_text(res::kAlertText, QString::fromUtf8(g_alert_text));
    }
    // Escape and the close box send kCmdCancel, which an alert ignores.
    void command(ModalDialog& dialog, int id) override {
        if (id == res::kCmdOk) {
            dialog.end(res::kCmdOk);
        }
    }
};

} // namespace

void MessageAlert(QWidget* owner, const char* text) {
    if (text) {
        store_alert_text(text);
    }
    AlertHandler handler;
    run_dialog(owner, res::kAlertDialog, handler);
}

void MessageAlertf(QWidget* owner, const char* format, ...) {
    char buffer[kAlertTextMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    store_alert_text(buffer);
    // Null keeps the text just stored.
    MessageAlert(owner, nullptr);
}

const char* alert_text() {
    return g_alert_text;
}

} // namespace zorvane
