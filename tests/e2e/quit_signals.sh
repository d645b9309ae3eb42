#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the real zorvane under Xvfb as Ctrl+Q does:
# for each, a population window bred once, then the signal; the program
# exits with status 0 and every session file is marked closed cleanly. The
# start after the last asks nothing: Ctrl+Q, which a question would block,
# ends it.
#   quit_signals.sh ZORVANE
set -euo pipefail
zorvane=$1

source "$(dirname "$0")/xvfb_session.sh"

sessions="$XDG_DATA_HOME/zorvane/sessions"
# Each session file's mark and generation count, one line each: "1|2" is
# closed cleanly after one Ctrl+E.
session_marks() {
    local file
    for file in "$sessions"/*.zvs; do
        [ -f "$file" ] || continue
        sqlite3 -readonly "$file" \
            "SELECT closed_cleanly, (SELECT count(*) FROM generation) FROM session" 2>/dev/null
    done
}
bred_sessions() {
    [ "$(session_marks | grep -c '|2$')" -eq "$1" ]
}

round=0
for signal in TERM HUP INT; do
    round=$((round + 1))
    # A background job starts with SIGINT ignored, which the program keeps.
    env --default-signal=INT "$zorvane" &
    pid=$!
    main=$(find_window "Zorvane Main Window") || fail "no main window before SIG$signal"
    open_new_population
    keys "$logo" ctrl+e
    wait_until bred_sessions "$round" || fail "Ctrl+E is not in the session: $(session_marks)"

    kill -s "$signal" "$pid"
    wait_until program_ended || fail "SIG$signal did not end the program"
    wait "$pid" || fail "after SIG$signal zorvane exited with status $?"
    pid=
    [ "$(session_marks | grep -c '^1|2$')" -eq "$round" ] &&
        [ "$(session_marks | wc -l)" -eq "$round" ] ||
        fail "after SIG$signal not every session is closed cleanly: $(session_marks | tr '\n' ' ')"
done

"$zorvane" &
pid=$!
main=$(find_window "Zorvane Main Window") || fail "no main window after the signals"
quit_with_ctrl_q "$main"
[ "$(session_marks | grep -c '^1|2$')" -eq "$round" ] || fail "the last start changed the sessions"
echo "PASS"
