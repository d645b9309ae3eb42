#!/usr/bin/env bash
# Drives the population window's commands in the real zorvane under Xvfb:
# Shift-clicks retire two cells, Ctrl+E breeds a new generation (the
# population saved before and after differs, every cell live), Ctrl+D opens
# an editor that Ctrl+W closes, Ctrl+C serves the clipboard's flavours to
# another program, and a population saved through the real file dialog loads
# into a second window, which saves it again to the same bytes.
#   population_commands.sh ZORVANE E2E_CHECK_GRID E2E_GRID_PROBE
set -euo pipefail
zorvane=$1
check_grid=$2
probe=$3

source "$(dirname "$0")/xvfb_session.sh"

# A window named $1 other than those listed after it.
new_window_named() {
    local name=$1 id
    shift
    for id in $(xdotool search --name "^$name\$" 2>/dev/null); do
        case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    return 1
}
find_new_window() {
    wait_until new_window_named "$@"
}
absent() {
    ! xdotool search --name "^$1\$" >/dev/null 2>&1
}
gone() {
    wait_until absent "$1"
}
# The program's windows on the screen, menus included.
visible_windows() {
    xdotool search --onlyvisible --classname '^zorvane$' 2>/dev/null | sort
}
one_more_window_than() {
    [ -n "$(comm -13 <(echo "$1") <(visible_windows))" ]
}
# Opens the File menu of population window $1 and, once it shows, presses the
# keys after it.
file_menu() {
    local before
    before=$(visible_windows)
    keys "$1" alt+f
    wait_until one_more_window_than "$before" || fail "Alt+F showed no File menu"
    shift
    xdotool key --delay 150 "$@"
}
# Types a path into the file dialog that the last keys opened.
answer_file_dialog() {
    local title=$1 path=$2 dialog
    dialog=$(find_window "$title") || fail "no '$title' file dialog"
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 20 "$path"
    xdotool key Return
    gone "$title" || fail "the '$title' dialog did not close"
}
# The save runs once its dialog has closed.
wait_for_file() {
    wait_until test -s "$1"
}
save_population() {
    file_menu "$1" s s Return
    answer_file_dialog "Save As" "$work/$2"
    wait_for_file "$2" || fail "Save Population wrote no $2"
}
# Cells 0 and 1 show the retired frames, cell 2 the live ones.
two_retired() {
    [ "$("$probe" mark "$1" 0)" = retired ] && [ "$("$probe" mark "$1" 1)" = retired ] &&
        [ "$("$probe" mark "$1" 2)" = live ]
}
new_population() {
    keys "$main" ctrl+n
    local dialog
    dialog=$(find_window "Population Description") || fail "Ctrl+N opened no settings dialog"
    xdotool windowfocus --sync "$dialog"
    xdotool key Return
}

"$zorvane" &
pid=$!
main=$(find_window "Zorvane Main Window") || fail "no main window"
new_population
logo=$(find_window "$logo_title") || fail "no population window"
shot_until "$logo" first.png "$check_grid" first.png 48 8 ||
    fail "the new population window does not show 48 live cells with drawings"

# 1. Shift-click two cells: both retired.
for cell in 0 1; do
    read -r x y < <("$probe" cell first.png "$cell")
    xdotool windowfocus --sync "$logo"
    xdotool mousemove --window "$logo" "$x" "$y" keydown shift click 1 keyup shift
done
shot_until "$logo" retired.png two_retired retired.png ||
    fail "cells 0 and 1 are not retired with cell 2 live:" \
        "$(for cell in 0 1 2; do "$probe" mark retired.png "$cell"; done)"

# The selected cell's flavours, served to another program.
keys "$logo" ctrl+c
targets=$(timeout "$patience" xclip -selection clipboard -t TARGETS -o) || fail "no clipboard owner"
for flavour in text/plain image/x-emf image/emf image/png \
    'application/x-openoffice-emf;windows_formatname="Image EMF"'; do
    grep -qxF "$flavour" <<< "$targets" || fail "the clipboard lacks $flavour: $targets"
done
timeout "$patience" xclip -selection clipboard -t image/x-emf -o > copied.emf
[ "$(head -c 4 copied.emf | od -An -tx1 | tr -d ' ')" = 01000000 ] ||
    fail "the metafile flavour does not start with an EMR_HEADER"
timeout "$patience" xclip -selection clipboard -t text/plain -o > copied.txt
grep -q "(" copied.txt || fail "the text flavour holds no program"

# 2. Ctrl+E: a new generation, every cell live again. The population saved
# before and after it must differ (cmp: 0 the same, 1 different, 2 trouble).
save_population "$logo" before.lpf
keys "$logo" ctrl+e
shot_until "$logo" second.png "$check_grid" second.png 48 8 ||
    fail "after Ctrl+E the grid is not 48 live cells with drawings"
save_population "$logo" bred.lpf
status=0
cmp -s before.lpf bred.lpf || status=$?
[ "$status" -eq 1 ] || fail "Ctrl+E did not breed a new generation (cmp status $status)"

# 3. Ctrl+D opens an editor; Ctrl+W closes it.
keys "$logo" ctrl+d
editor=$(find_window "Turtle Editor") || fail "Ctrl+D opened no editor"
keys "$editor" ctrl+w
gone "Turtle Editor" || fail "Ctrl+W did not close the editor"

# 4. Save Population through the real dialog, the path typed.
save_population "$logo" saved.lpf

# 5. Load it into a second population window.
new_population
second=$(find_new_window "$logo_title" "$logo") || fail "no second population window"
shot_until "$second" fresh.png "$check_grid" fresh.png 48 8 ||
    fail "the second population window does not show its grid"
file_menu "$second" o
answer_file_dialog "Open" "$work/saved.lpf"
alert=$(find_window "Dialog") || fail "Load Population showed no message"
xdotool windowfocus --sync "$alert"
xdotool key Return
gone "Dialog" || fail "the message did not close"

# 6. The second window saves the same population.
save_population "$second" again.lpf
cmp saved.lpf again.lpf || fail "the loaded population saves differently"
[ "$(wc -l < saved.lpf)" -eq 49 ] || fail "saved.lpf does not hold a header and 48 lifers"

quit_with_ctrl_q "$main"
echo "PASS"
