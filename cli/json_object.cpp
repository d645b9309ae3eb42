#include "cli/json_object.h"

#include "cli/numbers.h"

#include <cmath>
#include <cstdio>

static std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void JsonObject::add_key(const char* key) {
    if (!members_.empty()) {
        members_ += ',';
    }
    members_ += quoted(key) + ':';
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
    members_ += quoted(value);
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
