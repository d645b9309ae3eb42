#!/usr/bin/env bash
# `zorvane FILE...` under Xvfb: a population file the tool made opens as a
# population window showing its lifers, a turtle file as an editor, and the
# keyboard then moves through the grid.
#   open_files.sh ZORVANE ZORVANE_CLI E2E_CHECK_GRID E2E_GRID_PROBE
set -euo pipefail
zorvane=$1
cli=$2
check_grid=$3
probe=$4

source "$(dirname "$0")/xvfb_session.sh"

"$cli" evolve --seed 0.5 --turtles 48 -o run.lpf > /dev/null
printf '1\n( REPEAT_3 ( FWD_10 ) ( RIGHT_90 ) )\n' > square.txt

"$zorvane" run.lpf square.txt &
pid=$!
main=$(find_window "Zorvane Main Window") || fail "no main window"
# Without a window manager there is no frame: the outer size is the window's.
main_size=$(xdotool getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
[ "$main_size" = "WIDTH=480 HEIGHT=75 " ] || fail "the main window is not 480 x 75: $main_size"
logo=$(find_window "$logo_title") || fail "run.lpf opened no population window"
editor=$(find_window "Turtle Editor") || fail "square.txt opened no editor"
# The editor opens over the population window; Ctrl+W closes it.
keys "$editor" ctrl+w
editor_closed() { ! xdotool search --onlyvisible --name "^Turtle Editor\$" > /dev/null; }
wait_until editor_closed || fail "Ctrl+W did not close the editor"

shot_until "$logo" grid.png "$check_grid" grid.png 48 8 ||
    fail "the population window does not show run.lpf's 48 lifers: $("$check_grid" grid.png 48 8)"

# Right, Right, Space: the second cell is retired from the keyboard.
retired_second() {
    [ "$("$probe" mark "$1" 1)" = retired ] && [ "$("$probe" mark "$1" 0)" = live ]
}
keys "$logo" Right Right space
shot_until "$logo" keys.png retired_second keys.png ||
    fail "Right, Right, Space did not retire cell 1: $("$probe" mark keys.png 1)"

grep -q "LOAD POP" stderr.txt && fail "run.lpf was not read cleanly"
quit_with_ctrl_q "$main"
echo "PASS"
