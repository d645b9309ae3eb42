/*
 * Collects what is written to a FILE* in a heap buffer that open_memstream grows and this class
 * owns.
 */
#include "programs/memory_stream.h"

#include <cerrno>
#include <cstdlib>

MemoryStream::MemoryStream() : stream_(open_memstream(&buffer_, &size_)) {}

MemoryStream::~MemoryStream() {
    // Closed first, because fclose still flushes into the buffer.
    close();
    std::free(buffer_);
}

int MemoryStream::close() {
    if (stream_ == nullptr) {
        return 0;
    }
    const int error = std::fclose(stream_) == 0 ? 0 : errno;
    stream_ = nullptr;
    return error;
}

std::string_view MemoryStream::text() {
    if (stream_ != nullptr) {
        std::fflush(stream_);
    }
    return buffer_ == nullptr ? std::string_view() : std::string_view(buffer_, size_);
}
