#pragma once
// The wait cursor shown over long work, and the arrow restored after it.

namespace zorvane {

void show_wait_cursor();
void show_arrow_cursor(); // undoes one show_wait_cursor

// Shows the wait cursor for the guard's lifetime.
class WaitCursor {
public:
    WaitCursor() { show_wait_cursor(); }
    ~WaitCursor() { show_arrow_cursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace zorvane
