#pragma once
// Texts to and from numbers: printf-style formatting into a string of
// whatever length the text needs, so that no path or message is ever cut,
// and the number a typed field starts with.

#include <cstdint>
#include <string>

[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);

// The leading decimal digits of text as a number, held at max once it
// passes it (so no length of digits overflows); 0 when text does not start
// with a digit.
std::int64_t leading_number(const std::string& text, std::int64_t max);
