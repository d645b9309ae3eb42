#pragma once
// Reading a whole file into one buffer, as both loaders do: the size from the
// file system, one buffer of that size and two spare bytes, one read. The
// bytes are followed by a NUL, so the text can be split in place.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct WholeFile {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// False with the alert text in *message when the size query, the buffer,
// the open or the read fails, or when the path names no regular file (a
// directory, FIFO or device). before_open runs between the size query and the
// open, where another program may change or remove the file; tests use it.
bool read_whole_file(const std::string& path, WholeFile* file, std::string* message,
                     const std::function<void()>& before_open = {});
