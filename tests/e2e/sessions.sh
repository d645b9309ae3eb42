#!/usr/bin/env bash
# One writer per session, and Undo through the session file, in the real
# zorvane and zorvane-cli under Xvfb, with the sessions folder reached
# through a symbolic link:
# - Ctrl+E three times, then Ctrl+Z three times, gives the first grid pixel
#   for pixel, and Ctrl+Shift+Z three times the last one;
# - while the window holds its session, `zorvane-cli evolve --from` on it is
#   refused and the file stays as it was;
# - after kill -9, the restart reopens the window and Ctrl+Z still steps back;
# - Open Session of a file that a running `evolve --journal` writes is refused.
#   sessions.sh ZORVANE ZORVANE_CLI E2E_CHECK_GRID
set -euo pipefail
zorvane=$1
cli=$2
check_grid=$3

source "$(dirname "$0")/xvfb_session.sh"

# XDG_DATA_HOME as a symbolic link to the real folder.
mkdir -p "$work/real-data"
ln -s "$work/real-data" "$work/data"
sessions="$XDG_DATA_HOME/zorvane/sessions"
session_file() {
    local files=("$sessions"/*.zvs)
    [ "${#files[@]}" -eq 1 ] && [ -f "${files[0]}" ] && echo "${files[0]}"
}
query() {
    sqlite3 -readonly "$1" "$2" 2>/dev/null
}
# The newest state's event and generation.
newest_is() {
    [ "$(query "$(session_file)" "SELECT event, generation FROM state ORDER BY id DESC LIMIT 1")" = "$1" ]
}
same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}
# The grid of shots $1 and $2 pixel for pixel: all but the status bar, whose
# message tells what each key did.
same_grid() {
    convert "$1" -gravity south -chop 0x40 "${1%.png}-grid.png" &&
        convert "$2" -gravity south -chop 0x40 "${2%.png}-grid.png" &&
        same_picture "${1%.png}-grid.png" "${2%.png}-grid.png"
}
pointer_off_cells() {
    xdotool mousemove --window "$1" 2 200
}
fingerprint() {
    cat "$1" "$1-wal" 2>/dev/null | sha256sum
}

"$zorvane" 2> stderr.txt &
pid=$!
main=$(find_window "Zorvane Main Window") || fail "no main window"
open_new_population
pointer_off_cells "$logo"
shot_until "$logo" first.png "$check_grid" first.png 48 8 || fail "no grid of 48 live cells"
wait_until session_file > /dev/null || fail "no session file in the symlinked $sessions"
path=$(session_file)
[ -f "$work/real-data/zorvane/sessions/$(basename "$path")" ] || fail "the session is not in the real folder"

# Event numbers as the file keeps them: 1 bred, 10 undo, 11 redo.
keys "$logo" ctrl+e ctrl+e ctrl+e
wait_until newest_is "1|3" || fail "three Ctrl+E did not make generation 3"
shot_until "$logo" last.png "$check_grid" last.png 48 8 || fail "no grid after three Ctrl+E"
keys "$logo" ctrl+z ctrl+z ctrl+z
wait_until newest_is "10|0" || fail "three Ctrl+Z did not go back to generation 0"
shot_until "$logo" undone.png same_grid first.png undone.png ||
    fail "after three Ctrl+Z the grid differs from the first by" \
        "$(compare -metric AE first-grid.png undone-grid.png null: 2>&1) pixels"
keys "$logo" ctrl+shift+z ctrl+shift+z ctrl+shift+z
wait_until newest_is "11|3" || fail "three Ctrl+Shift+Z did not come back to generation 3"
shot_until "$logo" redone.png same_grid last.png redone.png ||
    fail "after three Ctrl+Shift+Z the grid differs from the last by" \
        "$(compare -metric AE last-grid.png redone-grid.png null: 2>&1) pixels"

# A second writer is refused before it breeds, and changes nothing.
before=$(fingerprint "$path")
set +e
"$cli" evolve --from "$path" --generations 2 -o out.lpf 2> cli.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "evolve --from on a held session exited $status: $(cat cli.txt)"
grep -qxF "zorvane-cli: $path: another Zorvane program is writing this session" cli.txt ||
    fail "evolve --from said: $(cat cli.txt)"
[ ! -e out.lpf ] || fail "the refused run wrote its population"
[ "$(fingerprint "$path")" = "$before" ] || fail "the refused run changed the session file"

kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=

"$zorvane" 2>> stderr.txt &
pid=$!
reopen_after_kill
pointer_off_cells "$logo"
shot_until "$logo" reopened.png same_grid last.png reopened.png ||
    fail "the reopened window differs from the one killed"
keys "$logo" ctrl+z
wait_until newest_is "10|2" || fail "Ctrl+Z after recovery did not step back to generation 2"

# Open Session of a file that the tool is writing.
"$cli" evolve --seed 0.25 --generations 1000000 --journal "$work/tool.zvs" -o tool.lpf \
    2> tool.txt &
tool=$!
trap 'kill "$tool" 2>/dev/null || true; rm -rf "$work"' EXIT
tool_bred() {
    [ "$(query "$work/tool.zvs" "SELECT count(*) FROM generation")" -gt 1 ] 2>/dev/null
}
wait_until tool_bred || fail "the tool wrote no generations"
keys "$main" alt+f o
open=$(find_window "Open Session") || fail "File > Open Session opened no dialog"
xdotool windowfocus --sync "$open"
xdotool type --delay 50 "$work/tool.zvs"
xdotool key Return
# The alert's template is titled "Dialog". A window that goes while the
# search looks (the file dialog's) fails one search, not the wait.
alert_shown() {
    alert=$(xdotool search --onlyvisible --name '^Dialog$' 2>/dev/null | head -1) && [ -n "$alert" ]
}
wait_until alert_shown || fail "Open Session of the tool's file gave no alert"
[ "$(xdotool search --name "^$logo_title$" | wc -l)" -eq 1 ] ||
    fail "Open Session opened the file the tool writes"
xdotool windowfocus --sync "$alert"
xdotool key Return
kill -INT "$tool"
set +e
wait "$tool"
status=$?
set -e
[ "$status" -eq 130 ] || fail "the tool stopped by SIGINT exited $status: $(cat tool.txt)"

quit_with_ctrl_q "$main"
[ "$(query "$path" "SELECT closed_cleanly FROM session")" = 1 ] ||
    fail "Ctrl+Q did not close the session cleanly"
echo "PASS"
