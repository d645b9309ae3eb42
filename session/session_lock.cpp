#include "session/session_lock.h"

#include "journal/sqlite_db.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

int open_locked(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// What a run leaves when it is killed between making its file and the first
// write: nothing, or a database without tables.
bool is_leftover(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    if (info.st_size == 0) {
        return true;
    }
    try {
        Database db(path, SQLITE_OPEN_READONLY);
        Statement tables(db, "SELECT count(*) FROM sqlite_master");
        return tables.step() && tables.integer(0) == 0;
    } catch (const SqlError&) {
        return false;
    }
}

} // namespace

// flock, not fcntl: SQLite's own locks are fcntl locks, which a process
// holds per file rather than per descriptor, and closing any descriptor of
// the file would drop them. flock locks belong to the open descriptor, so
// they neither meet SQLite's nor pass between two sessions of one process.
SessionLock::SessionLock(const std::string& path) : fd_(open_locked(path, O_RDONLY)) {}

SessionLock::~SessionLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

SessionLock::SessionLock(SessionLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SessionLock& SessionLock::operator=(SessionLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SessionLock::Claim SessionLock::claim_new(const std::string& path, SessionLock* lock) {
    // O_EXCL: a session never replaces a file that is already there.
    int fd = open_locked(path, O_RDWR | O_CREAT | O_EXCL);
    if (fd >= 0) {
        *lock = SessionLock(fd);
        return Claim::Made;
    }
    if (errno != EEXIST) {
        return Claim::Failed;
    }
    fd = open_locked(path, O_RDONLY);
    if (fd < 0) {
        if (errno == EWOULDBLOCK) {
            return Claim::InUse;
        }
        return errno == ELOOP ? Claim::Failed : Claim::Taken;
    }
    SessionLock held(fd);
    if (!is_leftover(fd, path)) {
        return Claim::Taken;
    }
    *lock = std::move(held);
    return Claim::Made;
}

bool session_in_use(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}
