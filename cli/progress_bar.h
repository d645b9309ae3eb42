#pragma once
// A progress bar on standard error, drawn only when that is a terminal, so
// that logs and pipes receive nothing but diagnostics.

#include <cstdint>

class ProgressBar {
public:
    ProgressBar(const char* label, std::int64_t total);
    ~ProgressBar(); // ends the bar's line
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void advance(std::int64_t steps = 1);

private:
    void draw();

    const char* label_;
    std::int64_t total_;
    std::int64_t done_ = 0;
    int shown_percent_ = -1;
    bool enabled_;
};
