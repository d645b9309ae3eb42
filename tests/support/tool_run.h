#pragma once
// Runs an outside program (ImageMagick, pngcheck, the tool) to its end and
// catches what it prints. Started with posix_spawn rather than QProcess:
// QProcess starts its child through clone with a shared address space, and
// ThreadSanitizer's handling of that in a process with other threads running
// leaves the calling thread with its accesses and synchronisation ignored, so
// that races after it go unseen and hand-offs to those threads are misread.

#include <string>
#include <vector>

// An argument vector for exec/posix_spawn: program, args, then null. Its
// pointers point into words, which must outlive it.
std::vector<char*> spawn_arguments(std::vector<std::string>& words);

struct ToolRun {
    int exit_code; // -1 when it could not start, did not exit normally or ran too long
    std::string out;
    std::string err;
};

// program is looked up in PATH unless it holds a '/'; cwd empty keeps the
// test's folder. A run past timeout_ms is killed.
ToolRun run_tool(const std::string& program, const std::vector<std::string>& args,
                 const std::string& cwd = "", int timeout_ms = 120000);
