#pragma once
// A flat JSON object on one line, with its keys in the order they are added.

#include <cstdint>
#include <string>
#include <vector>

class JsonObject {
public:
    void add_integer(const char* key, std::int64_t value);
    void add_real(const char* key, double value); // round-trip exact; null when not finite
    void add_bool(const char* key, bool value);
    void add_string(const char* key, const std::string& value);
    void add_null(const char* key);
    void add_integers(const char* key, const std::vector<std::int64_t>& values);

    std::string text() const { return "{" + members_ + "}"; }

private:
    void add_key(const char* key);
    std::string members_;
};
