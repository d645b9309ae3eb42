#include "tests/support/log_capture.h"

#include "programs/error_log.h"

#include <cstdlib>

LogCapture::LogCapture() {
    open();
}

LogCapture::~LogCapture() {
    close();
}

void LogCapture::open() {
    stream_ = open_memstream(&buffer_, &size_);
    set_error_log(stream_);
}

void LogCapture::close() {
    set_error_log(nullptr);
    std::fclose(stream_);
    std::free(buffer_);
    buffer_ = nullptr;
    size_ = 0;
}

std::string LogCapture::text() {
    std::fflush(stream_);
    return std::string(buffer_, size_);
}

void LogCapture::clear() {
    close();
    open();
}

::testing::AssertionResult log_holds(const std::string& log, const char* phrase) {
    const bool holds = *phrase == '\0' ? log.empty() : log.find(phrase) != std::string::npos;
    if (holds) {
        return ::testing::AssertionSuccess();
    }
    constexpr std::size_t kShown = 400; // hostile input can log megabytes
    if (*phrase == '\0') {
        return ::testing::AssertionFailure()
               << "the log should stay empty; it holds: " << log.substr(0, kShown);
    }
    return ::testing::AssertionFailure()
           << "the log lacks '" << phrase << "'; it holds: " << log.substr(0, kShown);
}
