#pragma once
// The modal message alert: how every part of the program tells the user of an
// error or a result. Only its "Dismiss" button (or Enter) closes it.

#include <cstddef>

class QWidget;

namespace zorvane {

inline constexpr std::size_t kAlertTextMax = 511;

// Shows text (at most kAlertTextMax bytes of it) over owner (null: the main
// window) and returns when it is dismissed. A null text shows the last text.
void MessageAlert(QWidget* owner, const char* text);

[[gnu::format(printf, 2, 3)]] void MessageAlertf(QWidget* owner, const char* format, ...);

// The text of the alert being shown, or of the last one.
const char* alert_text();

} // namespace zorvane
