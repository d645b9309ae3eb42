#!/usr/bin/env bash
# Starts the real zorvane under Xvfb, makes a population with Ctrl+N and
# Enter, and checks the logs and a screenshot of the population window.
#   new_population.sh ZORVANE E2E_CHECK_GRID
set -euo pipefail
zorvane=$1
check_grid=$2

source "$(dirname "$0")/xvfb_session.sh"

"$zorvane" &
pid=$!

main=$(find_window "Zorvane Main Window") || fail "no main window"
banner="------ THIS IS ZORVANE ----------"
for log in stderr.txt stdout.txt; do
    [ "$(head -1 "$log")" = "$banner" ] || fail "$log does not start with the banner"
done

xdotool windowfocus --sync "$main"
xdotool key ctrl+n
dialog=$(find_window "Population Description") || fail "Ctrl+N opened no settings dialog"
xdotool windowfocus --sync "$dialog"
xdotool key Return
logo=$(find_window "$logo_title") || fail "Enter opened no population window"

grep -q "^MAX_DEPTH = 9\$" stderr.txt || fail "the settings were not logged"
[ "$(wc -l < stdout.txt)" -eq 1 ] || fail "stdout.txt holds more than its banner"

shot_until "$logo" grid.png "$check_grid" grid.png 48 8 ||
    fail "the screenshot does not show 48 framed cells with drawings: $("$check_grid" grid.png 48 8)"
"$check_grid" grid.png 48 8

quit_with_ctrl_q "$main"
echo "PASS"
