/*
 * Keeps the first SIGINT or SIGTERM in a flag that a long run polls through stop_signal. The
 * handler only sets that flag, because very little may be done inside a signal handler.
 */
#include "cli/stop_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t asked_signal = 0;

void ask_to_stop(int signal) {
    if (asked_signal == 0) {
        asked_signal = signal;
    }
}

} // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = ask_to_stop;
    sigemptyset(&action.sa_mask);
    // The file writes go on where the signal found them.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stop_signal() {
    return asked_signal;
}

int stopped_exit_code(int signal) {
    // SIGINT, signal 2, gives 130.
    return 128 + signal;
}
