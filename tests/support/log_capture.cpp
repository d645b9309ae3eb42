/*
 * Swaps the error log over to a memory stream and back, and gives tests a check on the captured
 * text. Construction and clear both go through open, so each starts with an empty stream.
 */
#include "tests/support/log_capture.h"

#include "programs/error_log.h"

LogCapture::LogCapture() {
    open();
}

LogCapture::~LogCapture() {
    close();
}

void LogCapture::open() {
    memory_.emplace();
    set_error_log(memory_->get());
}

void LogCapture::close() {
    // The log has to let go of the stream first; after the reset it would point at a destroyed
    // one.
    set_error_log(nullptr);
    memory_.reset();
}

std::string LogCapture::text() {
    return std::string(memory_->text());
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
