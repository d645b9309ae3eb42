#!/usr/bin/env bash
# Every file dialog of the real zorvane under Xvfb, taken through /proc, /dev
# and a folder holding a FIFO: each still answers the keyboard and closes on
# Escape. A dialog that reads a listed file's contents to guess its type
# blocks for ever on /proc/kmsg or on a FIFO with no writer; the time-outs
# below then fail the test instead of hanging it.
#   file_dialogs.sh ZORVANE
set -euo pipefail
zorvane=$1

source "$(dirname "$0")/xvfb_session.sh"

mkfifo pipe.txt pipe.lpf pipe.eps

# Escape in the dialog named $1 until it closes, for up to a minute: a dialog
# that is slow under load gets there, a frozen one never does.
close_with_escape() {
    local dialog
    for attempt in $(seq 30); do
        dialog=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) || return 0
        [ -n "$dialog" ] || return 0
        timeout 5 xdotool windowfocus --sync "$dialog" 2>/dev/null || true
        xdotool key Escape
        sleep 2
    done
    return 1
}
visible_windows() {
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}
# Goes into each special folder in the dialog named $1, then leaves it.
walk_special_folders() {
    local title=$1 dialog
    dialog=$(find_window "$title") || fail "no '$title' dialog"
    xdotool windowfocus --sync "$dialog"
    # Each path replaces what the name field holds.
    for folder in /proc/ /dev/ "$work/"; do
        xdotool key ctrl+a
        xdotool type --delay 50 "$folder"
        xdotool key Return
    done
    xdotool key ctrl+a
    xdotool type --delay 50 pipe
    close_with_escape "$title" || fail "the '$title' dialog froze in /proc, /dev or beside a FIFO"
}
# Population window $1's File menu item $2, counting from 0 and leaving out the
# separators. The menu opens on its first item, and Down skips Revert
# Population, which stays disabled before the first Evolve.
file_menu_item() {
    local downs=()
    for step in $(seq 2 "$2"); do downs+=(Down); done
    local before
    before=$(visible_windows)
    keys "$1" alt+f
    for attempt in $(seq 40); do
        [ "$(visible_windows)" -gt "$before" ] && break
        sleep 0.25
    done
    xdotool key --delay 100 "${downs[@]}" Return
}

"$zorvane" &
pid=$!
main=$(find_window "Zorvane Main Window") || fail "no main window"
select_first_lifer_of_new_population

# Load and Save Turtle, Save Turtle EPS, Metafile, PNG and SVG, Save and Load Population.
for item in 8 9 10 11 12 13 14 15; do
    file_menu_item "$logo" "$item"
    case $item in 8 | 15) title=Open ;; *) title="Save As" ;; esac
    walk_special_folders "$title"
done

# Print Turtle: the output file's completer, then its "..." file dialog.
keys "$logo" ctrl+p
pen=$(find_window "Print Pensize") || fail "Ctrl+P asked for no pen size"
keys "$pen" Return
print=$(find_window Print) || fail "Ctrl+P opened no print dialog"
keys "$print" alt+f
for folder in /proc/ /dev/ "$work/pip"; do
    xdotool key ctrl+a
    xdotool type --delay 50 "$folder"
    sleep 1
done
xdotool key Tab space
walk_special_folders "Print To File ..."
close_with_escape Print || fail "the print dialog froze in /proc, /dev or beside a FIFO"

quit_with_ctrl_q "$main"
echo "PASS"
