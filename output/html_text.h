#pragma once
// Text placed in HTML or SVG markup, as element content or a quoted
// attribute value: whatever it holds, it stays text.

#include <string>
#include <string_view>

// & < > " and ' as character references; every other byte as it is.
std::string html_escaped(std::string_view text);
