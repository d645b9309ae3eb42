#pragma once
// Strict number reading for options, and number writing that reads back exactly.

#include <cstdint>
#include <string>

// A whole decimal number in [low, high], nothing else in the text.
bool parse_integer(const std::string& text, std::int64_t low, std::int64_t high,
                   std::int64_t* value);

// A finite decimal number, nothing else in the text.
bool parse_real(const std::string& text, double* value);

// The shortest text that reads back as the same double.
std::string format_double(double value);
