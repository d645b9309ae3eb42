/*
 * Wraps std::from_chars and std::to_chars, which ignore the locale; the readers write *value only
 * when they return true.
 */
#include "cli/numbers.h"

#include <charconv>
#include <cmath>

bool parse_integer(const std::string& text, std::int64_t low, std::int64_t high,
                   std::int64_t* value) {
    const char* end = text.data() + text.size();
    std::int64_t parsed = 0;
    auto [stop, fault] = std::from_chars(text.data(), end, parsed);
    // Comparing stop with end refuses trailing text such as "12x".
    if (text.empty() || fault != std::errc() || stop != end || parsed < low || parsed > high) {
        return false;
    }
    *value = parsed;
    return true;
}

bool parse_real(const std::string& text, double* value) {
    const char* end = text.data() + text.size();
    double parsed = 0;
    auto [stop, fault] = std::from_chars(text.data(), end, parsed);
    // from_chars also accepts "inf" and "nan", hence the finiteness test.
    if (text.empty() || fault != std::errc() || stop != end || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

std::string format_double(double value) {
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer suffices.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
