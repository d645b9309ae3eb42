/*
 * Redraws one line on standard error as work advances, and prints nothing when that is not a
 * terminal.
 */
#include "cli/progress_bar.h"

#include <cstdio>
#include <unistd.h>

namespace {
constexpr int kBarWidth = 40;
}

// A total of zero or less becomes 1, which keeps the percentage from dividing by zero.
ProgressBar::ProgressBar(const char* label, std::int64_t total)
    : label_(label), total_(total > 0 ? total : 1), enabled_(isatty(STDERR_FILENO) == 1) {
    draw();
}

ProgressBar::~ProgressBar() {
    if (enabled_) {
        std::fputc('\n', stderr);
    }
}

void ProgressBar::advance(std::int64_t steps) {
    done_ = done_ + steps < total_ ? done_ + steps : total_;
    draw();
}

void ProgressBar::draw() {
    if (!enabled_) {
        return;
    }
    const int percent = static_cast<int>(done_ * 100 / total_);
    // Small steps within the same percent cost no output.
    if (percent == shown_percent_) {
        return;
    }
    shown_percent_ = percent;
    char bar[kBarWidth + 1];
    // Rounds down: 99% fills 39 of the 40 cells.
    const int filled = percent * kBarWidth / 100;
    for (int i = 0; i < kBarWidth; ++i) {
        bar[i] = i < filled ? '#' : '.';
    }
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r%s [%s] %3d%%", label_, bar, percent);
    std::fflush(stderr);
}
