#!/usr/bin/env bash
# A session survives kill -9 in the real zorvane under Xvfb: New Population,
# three Ctrl+E, Mutate Turtle on one cell and a Shift-click on another, then
# the program is killed. The next start asks whether to reopen the window;
# Yes brings it back pixel for pixel, its marks and selection included, and
# Ctrl+Q then closes the session cleanly.
#   recovery.sh ZORVANE E2E_CHECK_GRID E2E_GRID_PROBE
set -euo pipefail
zorvane=$1
check_grid=$2
probe=$3

source "$(dirname "$0")/xvfb_session.sh"

closed_cleanly() {
    sqlite3 -readonly "$(session_file)" "SELECT closed_cleanly FROM session" 2>/dev/null
}
generations() {
    sqlite3 -readonly "$(session_file)" "SELECT count(*) FROM generation" 2>/dev/null
}
click_cell() { # window, shot, cell, [shift]
    local x y
    read -r x y < <("$probe" cell "$2" "$3")
    xdotool windowfocus --sync "$1"
    if [ -n "${4:-}" ]; then
        xdotool mousemove --window "$1" "$x" "$y" keydown shift click 1 keyup shift
    else
        xdotool mousemove --window "$1" "$x" "$y" click 1
    fi
}
# The pointer in the gap left of the first column, where no tooltip shows.
pointer_off_cells() {
    xdotool mousemove --window "$1" 2 200
}
# Cell 7 retired, its neighbours live.
seven_retired() {
    [ "$("$probe" mark "$1" 7)" = retired ] && [ "$("$probe" mark "$1" 6)" = live ] &&
        [ "$("$probe" mark "$1" 8)" = live ]
}
same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

"$zorvane" &
pid=$!
main=$(find_window "Zorvane Main Window") || fail "no main window"
keys "$main" ctrl+n
dialog=$(find_window "Population Description") || fail "Ctrl+N opened no settings dialog"
xdotool windowfocus --sync "$dialog"
xdotool key Return
logo=$(find_window "$logo_title") || fail "no population window"
shot_until "$logo" first.png "$check_grid" first.png 48 8 || fail "no grid of 48 live cells"
wait_until session_file > /dev/null || fail "the window made no session file in $sessions"

# Event numbers as the file keeps them: 1 bred, 2 Mutate Turtle, 7 Shift-click.
keys "$logo" ctrl+e ctrl+e ctrl+e
wait_until state_is "1|-1|-1" && [ "$(generations)" -eq 4 ] ||
    fail "three Ctrl+E did not make generations 1 to 3: $(generations), $(newest_state)"
click_cell "$logo" first.png 3
keys "$logo" ctrl+m
wait_until state_is "2|3|3" || fail "Mutate Turtle of cell 3 is not in the session: $(newest_state)"
click_cell "$logo" first.png 7 shift
wait_until state_is "7|7|7" || fail "the Shift-click on cell 7 is not in the session: $(newest_state)"
pointer_off_cells "$logo"
shot_until "$logo" before.png seven_retired before.png || fail "cell 7 does not show as retired"
# Two shots alike: the window is done painting.
shot_until "$logo" settled.png same_picture before.png settled.png ||
    fail "the window kept changing"

kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ "$(closed_cleanly)" = 0 ] || fail "the killed session is marked as closed cleanly"

"$zorvane" &
pid=$!
reopen_after_kill
pointer_off_cells "$logo"
shot_until "$logo" after.png same_picture before.png after.png ||
    fail "the reopened window differs from the one killed:" \
        "$(compare -metric AE before.png after.png null: 2>&1) pixels"
seven_retired after.png || fail "cell 7 is not retired after the restart"
[ "$(ls "$sessions" | grep -c '\.zvs$')" -eq 1 ] || fail "the restart made another session file"

quit_with_ctrl_q "$main"
[ "$(closed_cleanly)" = 1 ] || fail "Ctrl+Q did not close the session cleanly"
echo "PASS"
