#pragma once
// A window's hold on its session file, so that a second window, or a second
// run of the program, neither writes to it nor offers it for recovery while
// the first is still at work. The kernel lets go of it when the process
// ends, however it ends.

#include <string>

class SessionLock {
public:
    SessionLock() = default;
    // Takes the file's lock; held() is false when someone else holds it or
    // the file cannot be opened.
    explicit SessionLock(const std::string& path);
    ~SessionLock();
    SessionLock(SessionLock&& other) noexcept;
    SessionLock& operator=(SessionLock&& other) noexcept;
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether some open window, in this process or another, holds the session.
bool session_in_use(const std::string& path);
