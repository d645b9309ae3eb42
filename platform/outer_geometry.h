#pragma once
// A top-level window's geometry given as its outer rectangle, frame and title
// bar included. Qt sizes the client area; the frame is only known once the
// window system (or its window manager) has put one round it, so the client
// is sized again whenever the frame margins change, until a frame was seen.
// Without a window manager the frame is empty and outer and client agree.

class QRect;
class QWidget;

namespace zorvane {

// Places window so that its frame covers outer: at once with the client as
// the whole rectangle (the best guess before the frame is known), then
// corrected when the window is shown and when its frame appears.
void set_outer_geometry(QWidget* window, const QRect& outer);

} // namespace zorvane
