/*
 * Reads a regular file in one piece: stat gives the size, a buffer is made for it, the file is
 * opened and checked again, and one fread must deliver that size. Each failure sets the message
 * and returns false; from the allocation on it also leaves data null. The size field is set only
 * on success.
 */
#include "output/whole_file.h"

#include "output/text_format.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string not_regular(const std::string& path) {
    return format_text("Error, '%s' is not a regular file.", path.c_str());
}

} // namespace

bool read_whole_file(const std::string& path, WholeFile* file, std::string* message,
                     const std::function<void()>& before_open) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *message = format_text("Error %d stat-ing '%s'.", errno, path.c_str());
        return false;
    }
    // A directory or device has no size to read, and opening a FIFO would wait
    // for a writer.
    if (!S_ISREG(info.st_mode)) {
        *message = not_regular(path);
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // An empty file still gets a buffer, so its text is a lone NUL rather than a null pointer.
    file->data.reset(new (std::nothrow) char[size + 2]);
    char* buffer = file->data.get();
    if (buffer == nullptr) {
        *message = format_text("Could not malloc %lld bytes.", static_cast<long long>(size));
        return false;
    }
    if (before_open) {
        before_open();
    }
    // Without blocking and checked again, for a FIFO put in the file's place.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::FILE* stream = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (stream == nullptr) {
        *message = format_text("Error %d fopen-ing '%s'.", errno, path.c_str());
        // A failed fdopen leaves the descriptor open, so it is closed here; after a success fclose
        // closes it too.
        if (fd >= 0) {
            close(fd);
        }
        file->data.reset();
        return false;
    }
    struct stat opened;
    // Asks the open descriptor, not the path, so the answer holds for the file that is read.
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        std::fclose(stream);
        *message = not_regular(path);
        file->data.reset();
        return false;
    }
    const std::size_t got = std::fread(buffer, 1, size, stream);
    std::fclose(stream);
    // A file that shrank from 100 to 60 bytes since the size query fails here; one that grew is
    // read up to its old size.
    if (got < size) {
        *message = format_text("Error, read only %lld of %lld bytes.", static_cast<long long>(got),
                               static_cast<long long>(size));
        file->data.reset();
        return false;
    }
    buffer[got] = '\0';
    file->size = got;
    return true;
}
