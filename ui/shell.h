#pragma once
// Start and end of the desktop program.

#include <memory>

namespace zorvane {

class MainWindow;
class QuitSignals;

inline constexpr const char* kLogBanner = "------ THIS IS ZORVANE ----------\n";

// Sends standard error to "stderr.txt" and standard output to "stdout.txt" in
// the current directory, each starting with the banner and written line by
// line. A file that cannot be opened leaves its stream unusable; the program
// runs on.
void open_log_files();

// Runs the event loop until Exit or one of quit_signals ends it, then
// deletes every window, main last: each population window writes its
// session and marks it closed cleanly. Nothing is asked on the way, since
// after a signal nobody may be there to answer. Returns the exit code.
int run_until_exit(std::unique_ptr<MainWindow> main, const QuitSignals& quit_signals);

// The whole program: log files, main window, event loop. Returns the exit code.
int ZorvaneMain(int argc, char** argv);

} // namespace zorvane
