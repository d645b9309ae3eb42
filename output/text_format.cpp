/*
 * Formatting runs twice, once to measure and once to write.
 */
#include "output/text_format.h"

#include <cstdarg>
#include <cstdio>

std::string format_text(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // Measuring uses up args, so the writing pass needs its own copy.
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

std::int64_t leading_number(const std::string& text, std::int64_t max) {
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        // Checked after each digit: with max 100, "1234" goes 1, 12, 123 and returns 100.
        if (value >= max) {
            return max;
        }
    }
    return value;
}
