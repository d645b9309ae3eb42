#pragma once
// What a writer that takes a FILE* writes, as text.

#include "programs/memory_stream.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Runs write(stream) on a memory stream and returns what it wrote; a stream
// that cannot be opened ends the run, as no check could hold then.
template <typename Write> std::string written_text(Write write) {
    MemoryStream memory;
    if (memory.get() == nullptr) {
        std::abort();
    }
    write(memory.get());
    memory.close();
    return std::string(memory.text());
}
