#!/usr/bin/env bash
# The error log of the real zorvane under Xvfb, read while the program runs:
# Qt's warning about a runtime folder open to others is one line that starts
# with "Qt: ", and the reader's errors about a pasted text are in stderr.txt
# as soon as the alert about them shows.
#   error_log.sh ZORVANE
set -euo pipefail
zorvane=$1

source "$(dirname "$0")/xvfb_session.sh"

# Polls for up to 20 seconds until stderr.txt holds a line matching $1.
logged() {
    for attempt in $(seq 80); do
        grep -q -- "$1" stderr.txt 2>/dev/null && return 0
        sleep 0.25
    done
    return 1
}

chmod 0755 "$XDG_RUNTIME_DIR"
"$zorvane" &
pid=$!
main=$(find_window "Zorvane Main Window") || fail "no main window"
logged '^Qt: QStandardPaths: wrong permissions on runtime directory' ||
    fail "Qt's warning is not a line of its own that starts with 'Qt: '"
grep -v '^Qt: ' stderr.txt | grep -q 'QStandardPaths' && fail "a Qt message went past the handler"

select_first_lifer_of_new_population
printf '( NO_SUCH_OP )' | xclip -selection clipboard
keys "$logo" ctrl+v
alert=$(find_window "Dialog") || fail "Paste of no program showed no alert"
logged "UNKNOWN OP 'NO_SUCH_OP'" || fail "the reader's error is not in stderr.txt while zorvane runs"
keys "$alert" Return

quit_with_ctrl_q "$main"
echo "PASS"
