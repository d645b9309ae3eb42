#pragma once
// Points the error log at memory for the lifetime of the object, so that a
// test can compare the exact diagnostic lines.

#include "programs/memory_stream.h"

#include <gtest/gtest.h>
#include <optional>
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

    std::optional<MemoryStream> memory_;
};

// Success when the log holds the phrase or, for an empty phrase, when nothing
// was logged at all (every text holds the empty phrase).
::testing::AssertionResult log_holds(const std::string& log, const char* phrase);
