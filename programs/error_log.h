#pragma once
// The error log: every diagnostic line of the system goes here. It is the
// standard error stream unless a caller (the shell, a test) points it elsewhere.

#include <cstdio>

std::FILE* error_log();
void set_error_log(std::FILE* stream); // null restores stderr

[[gnu::format(printf, 1, 2)]] void error_logf(const char* format, ...);

// Writes "fatal - " and the formatted rest of the line, then ends the
// process with exit code 2.
[[noreturn, gnu::format(printf, 1, 2)]] void fatal_error(const char* format, ...);
