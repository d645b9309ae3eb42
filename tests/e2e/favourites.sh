#!/usr/bin/env bash
# Keep as Favourite in the real zorvane under Xvfb: Ctrl+B on a cell puts
# the star on its frame, which survives kill -9 and the recovery after it;
# zorvane-cli favourites lists the lifer and its gallery shows it.
#   favourites.sh ZORVANE ZORVANE_CLI E2E_CHECK_GRID E2E_GRID_PROBE
set -euo pipefail
zorvane=$1
cli=$2
check_grid=$3
probe=$4

source "$(dirname "$0")/xvfb_session.sh"

# Pixels of the star's own colour in the corner right of cell $2's top in
# shot $1, where platform/favourite_star.cpp paints it.
star_pixels() {
    local x y
    read -r x y < <("$probe" cell "$1" "$2")
    convert "$1" -crop "11x11+$((x + 39))+$((y - 50))" +repage txt:- | grep -ci '#E6AA00' || true
}
star_on_seven_only() {
    [ "$(star_pixels "$1" 7)" -ge 6 ] && [ "$(star_pixels "$1" 6)" -eq 0 ] &&
        [ "$(star_pixels "$1" 3)" -eq 0 ]
}

"$zorvane" 2> stderr.txt &
pid=$!
main=$(find_window "Zorvane Main Window") || fail "no main window"
keys "$main" ctrl+n
dialog=$(find_window "Population Description") || fail "Ctrl+N opened no settings dialog"
keys "$dialog" Return
logo=$(find_window "$logo_title") || fail "no population window"
shot_until "$logo" first.png "$check_grid" first.png 48 8 || fail "no grid of 48 live cells"
wait_until session_file > /dev/null || fail "the window made no session file in $sessions"

# Event numbers as the file keeps them: 1 bred, 12 kept as a favourite.
keys "$logo" ctrl+e
wait_until state_is "1|-1|-1" || fail "Ctrl+E bred no generation: $(newest_state)"
read -r x y < <("$probe" cell first.png 7)
xdotool windowfocus --sync "$logo"
xdotool mousemove --window "$logo" "$x" "$y" click 1
keys "$logo" ctrl+b
wait_until state_is "12|7|7" || fail "Ctrl+B on cell 7 is not in the session: $(newest_state)"
xdotool mousemove --window "$logo" 2 200
shot_until "$logo" kept.png star_on_seven_only kept.png ||
    fail "cell 7 shows no star, or another cell does: $(star_pixels kept.png 7) pixels"

kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=

"$zorvane" 2> stderr.txt &
pid=$!
reopen_after_kill
xdotool mousemove --window "$logo" 2 200
shot_until "$logo" reopened.png star_on_seven_only reopened.png ||
    fail "the reopened window shows no star on cell 7: $(star_pixels reopened.png 7) pixels"

"$cli" favourites "$(session_file)" > favourites.jsonl || fail "zorvane-cli favourites failed"
[ "$(wc -l < favourites.jsonl)" -eq 1 ] &&
    grep -q '^{"generation":1,"lifer":7,"fitness":' favourites.jsonl ||
    fail "zorvane-cli favourites does not list lifer 7 of generation 1: $(cat favourites.jsonl)"
"$cli" gallery "$(session_file)" -o site || fail "zorvane-cli gallery failed"
grep -q 'href="generation-1.html#lifer-7"><img' site/index.html ||
    fail "the gallery's favourites do not show lifer 7 of generation 1"

quit_with_ctrl_q "$main"
echo "PASS"
