#pragma once
// A stdio stream into memory (open_memstream), for writers that take a FILE*
// when the text is wanted whole: saved at once, or made on another thread.

#include <cstddef>
#include <cstdio>
#include <string_view>

class MemoryStream {
public:
    // get() is null, with errno set, when the stream could not be opened.
    MemoryStream();
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* get() const { return stream_; }
    // 0, or the errno of a close that failed; the text written stays.
    int close();
    // What was written so far, the stream flushed first while it is open.
    // Valid until the next write.
    std::string_view text();

private:
    std::FILE* stream_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};
