#pragma once
// Points the error log at memory for the lifetime of the object, so that a
// test can compare the exact diagnostic lines.

#include <cstdio>
#include <string>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged since construction (or the last clear).
    std::string text();
    void clear();

private:
    void open();
    void close();

    std::FILE* stream_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};
