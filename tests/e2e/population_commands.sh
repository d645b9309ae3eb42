#!/usr/bin/env bash
# Drives the population window's commands in the real zorvane under Xvfb:
# Shift-clicks retire two cells, Ctrl+E breeds a new generation, Ctrl+D opens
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
find_new_window() {
    local name=$1
    shift
    for attempt in $(seq 60); do
        for id in $(xdotool search --name "^$name\$" 2>/dev/null); do
            case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
        done
        sleep 0.5
    done
    return 1
}
gone() {
    for attempt in $(seq 40); do
        xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.25
    done
    return 1
}
shot() {
    sleep 0.5
    import -window "$1" "$2"
}
keys() {
    xdotool windowfocus --sync "$1"
    shift
    xdotool key --delay 100 "$@"
}
# Opens the File menu of population window $1 and presses the keys after it.
file_menu() {
    keys "$1" alt+f
    sleep 0.5
    shift
    xdotool key --delay 150 "$@"
}
# Types a path into the file dialog that the last keys opened.
answer_file_dialog() {
    local title=$1 path=$2 dialog
    dialog=$(find_window "$title") || fail "no '$title' file dialog"
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    xdotool type --delay 20 "$path"
    xdotool key Return
    gone "$title" || fail "the '$title' dialog did not close"
}
# The save runs once its dialog has closed.
wait_for_file() {
    for attempt in $(seq 40); do
        [ -s "$1" ] && return 0
        sleep 0.25
    done
    return 1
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
logo=$(find_window "Zorvane Logo Window") || fail "no population window"
for attempt in $(seq 10); do
    shot "$logo" first.png
    "$check_grid" first.png 48 8 > /dev/null && break
done

# 1. Shift-click two cells: both retired.
for cell in 0 1; do
    read -r x y < <("$probe" cell first.png "$cell")
    xdotool windowfocus --sync "$logo"
    xdotool mousemove --window "$logo" "$x" "$y" keydown shift click 1 keyup shift
done
shot "$logo" retired.png
for cell in 0 1; do
    [ "$("$probe" mark retired.png "$cell")" = retired ] || fail "cell $cell is not retired"
done
[ "$("$probe" mark retired.png 2)" = live ] || fail "cell 2 is not live"

# The selected cell's flavours, served to another program.
keys "$logo" ctrl+c
targets=$(timeout 10 xclip -selection clipboard -t TARGETS -o) || fail "no clipboard owner"
for flavour in text/plain image/x-emf image/emf image/png \
    'application/x-openoffice-emf;windows_formatname="Image EMF"'; do
    grep -qxF "$flavour" <<< "$targets" || fail "the clipboard lacks $flavour: $targets"
done
timeout 10 xclip -selection clipboard -t image/x-emf -o > copied.emf
[ "$(head -c 4 copied.emf | od -An -tx1 | tr -d ' ')" = 01000000 ] ||
    fail "the metafile flavour does not start with an EMR_HEADER"
timeout 10 xclip -selection clipboard -t text/plain -o > copied.txt
grep -q "(" copied.txt || fail "the text flavour holds no program"

# 2. Ctrl+E: a new generation, every cell live again.
keys "$logo" ctrl+e
for attempt in $(seq 10); do
    shot "$logo" second.png
    "$check_grid" second.png 48 8 > /dev/null && break
done
"$check_grid" second.png 48 8 || fail "after Ctrl+E the grid is not 48 live cells with drawings"
[ "$(compare -metric AE first.png second.png null: 2>&1 || true)" != 0 ] ||
    fail "Ctrl+E drew the same grid"

# 3. Ctrl+D opens an editor; Ctrl+W closes it.
keys "$logo" ctrl+d
editor=$(find_window "Turtle Editor") || fail "Ctrl+D opened no editor"
keys "$editor" ctrl+w
gone "Turtle Editor" || fail "Ctrl+W did not close the editor"

# 4. Save Population through the real dialog, the path typed.
file_menu "$logo" s s Return
answer_file_dialog "Save As" "$work/saved.lpf"
wait_for_file saved.lpf || fail "Save Population wrote no saved.lpf"

# 5. Load it into a second population window.
new_population
second=$(find_new_window "Zorvane Logo Window" "$logo") || fail "no second population window"
sleep 1
file_menu "$second" o
answer_file_dialog "Open" "$work/saved.lpf"
alert=$(find_window "Dialog") || fail "Load Population showed no message"
xdotool windowfocus --sync "$alert"
xdotool key Return
gone "Dialog" || fail "the message did not close"

# 6. The second window saves the same population.
file_menu "$second" s s Return
answer_file_dialog "Save As" "$work/again.lpf"
wait_for_file again.lpf || fail "the second window wrote no again.lpf"
cmp saved.lpf again.lpf || fail "the loaded population saves differently"
[ "$(wc -l < saved.lpf)" -eq 49 ] || fail "saved.lpf does not hold a header and 48 lifers"

quit_with_ctrl_q "$main"
echo "PASS"
