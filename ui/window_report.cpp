/*
 * Passes reports on to the user at once, or replays held ones into another report.
 */
#include "ui/window_report.h"

#include "platform/alert.h"
#include "platform/status_line.h"

namespace zorvane {

void WindowReport::alert(const std::string& text) {
    MessageAlert(owner_, text.c_str());
}

void WindowReport::status(const std::string& text) {
    SetStatusText(text.c_str());
}

void DeferredReport::deliver(FileReport& to) const {
    // The list is not emptied, so a second delivery would repeat everything.
    for (const auto& [is_alert, text] : reports_) {
        if (is_alert) {
            to.alert(text);
        } else {
            to.status(text);
        }
    }
}

} // namespace zorvane
