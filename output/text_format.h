#pragma once
// printf-style formatting into a string of whatever length the text needs,
// so that no path or message is ever cut.

#include <string>

[[gnu::format(printf, 1, 2)]] std::string format_text(const char* format, ...);
