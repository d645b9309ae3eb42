#pragma once
// A session's hold on its file, so that a second window, a second run of the
// program or the tool neither writes to it nor offers it for recovery while
// the first is still at work. Readers take no lock: they may read while a
// writer writes. The kernel lets go of it when the process ends, however it
// ends.

#include <string>

class SessionLock {
public:
    SessionLock() = default;
    // Takes the lock of an existing file; held() is false when someone else
    // holds it or the file cannot be opened. A symbolic link is not followed.
    explicit SessionLock(const std::string& path);
    ~SessionLock();
    SessionLock(SessionLock&& other) noexcept;
    SessionLock& operator=(SessionLock&& other) noexcept;
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    bool held() const { return fd_ >= 0; }

    // How claiming a new session's file went.
    enum class Claim {
        Made,   // made now, or taken over from a run killed before its first write
        Taken,  // the name holds something else
        InUse,  // another program holds it
        Failed, // the system's reason is in errno
    };
    // Makes the file at path and locks it; an empty file, or an SQLite file
    // with no tables, that nobody holds is taken over.
    static Claim claim_new(const std::string& path, SessionLock* lock);

private:
    explicit SessionLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Whether some program, this one or another, holds the session.
bool session_in_use(const std::string& path);
