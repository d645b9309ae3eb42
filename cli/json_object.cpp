#include "cli/json_object.h"

#include "cli/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

bool needs_escape(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20;
}

// Whether any of the eight bytes needs an escape: one is below 0x20, a
// quote or a backslash (the bit tricks of "Bit Twiddling Hacks").
bool any_needs_escape(std::uint64_t word) {
    constexpr std::uint64_t ones = ~std::uint64_t{0} / 255;
    constexpr std::uint64_t highs = ones * 128;
    const auto zero_byte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    return (((word - ones * 0x20) & ~word & highs) | zero_byte(word ^ (ones * '"')) |
            zero_byte(word ^ (ones * '\\'))) != 0;
}

// Where the next character that needs an escape is, from `from` on; the
// text's size when none does. Eight bytes a step: a program's text is long
// and never needs one.
std::size_t next_escape(std::string_view text, std::size_t from) {
    while (from + 8 <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + from, 8);
        if (any_needs_escape(word)) {
            break;
        }
        from += 8;
    }
    while (from < text.size() && !needs_escape(static_cast<unsigned char>(text[from]))) {
        ++from;
    }
    return from;
}

// Appends text as a JSON string.
void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t from = 0;;) {
        const std::size_t at = next_escape(text, from);
        out.append(text, from, at - from);
        if (at == text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
        from = at + 1;
    }
    out += '"';
}

} // namespace

void JsonObject::add_key(const char* key) {
    if (!members_.empty()) {
        members_ += ',';
    }
    append_quoted(members_, key);
    members_ += ':';
}

void JsonObject::add_integer(const char* key, std::int64_t value) {
    add_key(key);
    members_ += std::to_string(value);
}

void JsonObject::add_real(const char* key, double value) {
    add_key(key);
    members_ += std::isfinite(value) ? format_double(value) : "null";
}

void JsonObject::add_bool(const char* key, bool value) {
    add_key(key);
    members_ += value ? "true" : "false";
}

void JsonObject::add_string(const char* key, const std::string& value) {
    add_key(key);
    append_quoted(members_, value);
}

void JsonObject::add_null(const char* key) {
    add_key(key);
    members_ += "null";
}

void JsonObject::add_integers(const char* key, const std::vector<std::int64_t>& values) {
    add_key(key);
    members_ += '[';
    bool first = true;
    for (std::int64_t value : values) {
        if (!first) {
            members_ += ',';
        }
        members_ += std::to_string(value);
        first = false;
    }
    members_ += ']';
}
