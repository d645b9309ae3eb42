#pragma once
// SIGINT and SIGTERM ask a long run to stop between generations, so that
// what it finished is saved and its session closed cleanly, instead of
// ending the process in the middle of one.

// From now on the two signals only ask; the first one asked for is kept.
void catch_stop_signals();

// The signal that asked to stop, or 0 while none has.
int stop_signal();

// The exit status a shell gives a process the signal ended (128 + signal).
int stopped_exit_code(int signal);
