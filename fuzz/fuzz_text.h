#pragma once
// What every fuzz target needs: the input as NUL-terminated, writable text, a
// silent error log, and what a writer wrote (written_text).

#include "programs/error_log.h"
#include "tests/support/written_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The reader logs a line for every fault; a fuzzer makes millions of them.
inline void silence_error_log() {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    set_error_log(sink);
}

// The bytes followed by a NUL, writable as the file loaders need them. An
// embedded NUL ends the text there, as it does for the loaders.
inline std::vector<char> fuzz_text(const std::uint8_t* data, std::size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    return text;
}

// A property failed: print why and crash, so libFuzzer keeps the input.
[[noreturn]] inline void property_failed(const std::string& why) {
    std::fprintf(stderr, "property failed: %s\n", why.c_str());
    std::abort();
}
