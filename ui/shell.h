#pragma once
// Start and end of the desktop program.

namespace zorvane {

inline constexpr const char* kLogBanner = "------ THIS IS ZORVANE ----------\n";

// Sends standard error to "stderr.txt" and standard output to "stdout.txt" in
// the current directory, each starting with the banner and written line by
// line. A file that cannot be opened leaves its stream unusable; the program
// runs on.
void open_log_files();

// The whole program: log files, main window, event loop. Returns the exit code.
int ZorvaneMain(int argc, char** argv);

} // namespace zorvane
