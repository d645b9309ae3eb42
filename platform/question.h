#pragma once
// A question the user answers Yes or No, in the alert's look: Yes is the
// default button, and Escape or the close box answer No.

class QWidget;

namespace zorvane {

// Shows text over owner (null: the main window); true for Yes.
bool ask_yes_no(QWidget* owner, const char* text);

} // namespace zorvane
