#include "programs/error_log.h"

#include <cstdarg>
#include <cstdlib>

namespace {
std::FILE* log_stream = nullptr;
}

std::FILE* error_log() {
    return log_stream ? log_stream : stderr;
}

void set_error_log(std::FILE* stream) {
    log_stream = stream;
}

void error_logf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vfprintf(error_log(), format, args);
    va_end(args);
}

void fatal_error(const char* format, ...) {
    std::FILE* log = error_log();
    std::fputs("fatal - ", log);
    std::va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    // Flush every stream ourselves and skip the exit handlers: a process
    // dying half-way through building a tree has nothing left to tidy.
    std::fflush(nullptr);
    std::_Exit(2);
}
