#include "output/whole_file.h"

#include "output/text_format.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

bool read_whole_file(const std::string& path, WholeFile* file, std::string* message) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        *message = format_text("Error %d stat-ing '%s'.", errno, path.c_str());
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    char* buffer = static_cast<char*>(std::malloc(size + 2));
    if (buffer == nullptr) {
        *message = format_text("Could not malloc %lld bytes.", static_cast<long long>(size));
        return false;
    }
    file->data.reset(buffer);
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) {
        *message = format_text("Error %d fopen-ing '%s'.", errno, path.c_str());
        file->data.reset();
        return false;
    }
    const std::size_t got = std::fread(buffer, 1, size, stream);
    std::fclose(stream);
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
