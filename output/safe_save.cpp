/*
 * Replaces a file's contents in one step. save_text gathers the text in memory and passes it to
 * save_bytes, which resolves a symbolic link and lets write_replacing fill a temporary and rename
 * it. Errors travel up as errno values and become an alert only in the two public save functions.
 */
#include "output/safe_save.h"

#include "output/text_format.h"
#include "programs/memory_stream.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "a/b.lpf" gives "a", "/b.lpf" gives "/" and "b.lpf" gives ".".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A save through a symbolic link replaces the file it points to, as opening
// the link for writing would, and keeps the link.
std::string resolved_target(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    // With a null buffer realpath allocates the result, so it must be released with free.
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : path;
}

// The mode a newly created file would get, or the existing target's.
mode_t mode_for(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    // The mask can be read only by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int write_all(int fd, const char* data, std::size_t size) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped, and a call
    // interrupted by a signal is repeated.
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// 0, or the errno of the first step that failed; the temporary is gone then.
int write_replacing(const std::string& target, const char* data, std::size_t size) {
    // It sits in the target's folder because rename cannot cross file systems; mkstemp replaces
    // the X's in this string with the name it made.
    std::string temporary = folder_of(target) + "/.zorvane-save-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    // mkstemp creates the file readable and writable by its owner only.
    if (fchmod(fd, mode_for(target)) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = write_all(fd, data, size);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    // The descriptor is closed even after a failure, and the earlier error is the one kept.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
    }
    return error;
}

} // namespace

std::string save_failure_text(const std::string& path, int error_number) {
    return format_text("Could not save '%s': %s.", path.c_str(), std::strerror(error_number));
}

bool save_bytes(const std::string& path, const void* data, std::size_t size, FileReport& report) {
    const int error = write_replacing(resolved_target(path), static_cast<const char*>(data), size);
    if (error != 0) {
        report.alert(save_failure_text(path, error));
        return false;
    }
    return true;
}

bool save_text(const std::string& path, const std::function<void(std::FILE*)>& write,
               FileReport& report) {
    MemoryStream memory;
    if (memory.get() == nullptr) {
        report.alert(save_failure_text(path, errno));
        return false;
    }
    write(memory.get());
    const bool complete = std::ferror(memory.get()) == 0;
    const int close_error = memory.close();
    if (!complete || close_error != 0) {
        // A stream's error flag carries no errno, so ENOMEM is reported when the close gave no
        // reason itself.
        report.alert(save_failure_text(path, close_error != 0 ? close_error : ENOMEM));
        return false;
    }
    const std::string_view text = memory.text();
    return save_bytes(path, text.data(), text.size(), report);
}
