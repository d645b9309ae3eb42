# Sourced by the end-to-end scripts that drive the real zorvane: re-runs the
# script under its own Xvfb, moves into a scratch folder that is removed at
# the end, and gives the helpers below. The script sets $pid once it has
# started the program.

if [ -z "${INSIDE_XVFB:-}" ]; then
    export INSIDE_XVFB=1
    # Scripts start side by side: each looks for a free display from a
    # number of its own, so two seldom race for the same one.
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" "$0" "$@"
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "FAIL: xvfb-run gave no display" >&2
    exit 1
fi
unset QT_QPA_PLATFORM
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# The population windows' sessions go here, never into the real home.
export XDG_DATA_HOME="$work/data"

fail() {
    echo "FAIL: $*"
    [ -f stderr.txt ] && { echo "--- stderr.txt"; cat stderr.txt; }
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# How long any wait for the program may take: far more than it needs even on
# a loaded machine, since each wait ends as soon as its condition holds.
patience=60

# Runs the command until it succeeds, four times a second, for up to
# $patience seconds; fails when it never does.
wait_until() {
    local deadline=$((SECONDS + patience))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.25
    done
}

# A population window's title: its session's name, then the window's own.
logo_title=".* — Zorvane Logo Window"

# The first window whose whole name matches $1, waiting for it.
find_window() {
    timeout "$patience" xdotool search --sync --name "^$1\$" | head -1
}

# Screenshot of window $1 into $2, taken until the command after them accepts
# it: the window paints when it gets round to it.
shot_until() {
    local window=$1 file=$2
    shift 2
    wait_until shot_passes "$window" "$file" "$@"
}
shot_passes() {
    import -window "$1" "$2" 2>/dev/null && "${@:3}" > /dev/null
}

program_ended() {
    ! kill -0 "$pid" 2>/dev/null
}

# Focuses window $1 and presses the keys after it.
keys() {
    xdotool windowfocus --sync "$1"
    shift
    xdotool key --delay 150 "$@"
}

# Ctrl+N in the main window $main with the default settings; the population
# window is left in $logo.
open_new_population() {
    keys "$main" ctrl+n
    local dialog
    dialog=$(find_window "Population Description") || fail "Ctrl+N opened no settings dialog"
    keys "$dialog" Return
    logo=$(find_window "$logo_title") || fail "no population window"
}

# open_new_population, then a click on the first cell.
select_first_lifer_of_new_population() {
    open_new_population
    sleep 1
    xdotool mousemove --window "$logo" 50 50 click 1
}

# After a kill, the restart's question answered Yes: the main window is left
# in $main and the reopened population window in $logo.
reopen_after_kill() {
    # Qt's hidden leader window has the program's name too: the one on the screen.
    local question
    question=$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Zorvane$' | head -1) ||
        fail "the restart asked no question"
    xdotool windowfocus --sync "$question"
    xdotool key Return
    main=$(find_window "Zorvane Main Window") || fail "no main window after the restart"
    logo=$(find_window "$logo_title") || fail "Yes reopened no population window"
}

# Ctrl+Q in window $1 ends the program, which exits with status 0.
quit_with_ctrl_q() {
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+q
    wait_until program_ended || fail "Ctrl+Q did not end the program"
    wait "$pid" || fail "zorvane exited with status $?"
    pid=
}

# The windows' sessions folder, and the one session file in it.
sessions="$XDG_DATA_HOME/zorvane/sessions"
session_file() {
    local files=("$sessions"/*.zvs)
    [ "${#files[@]}" -eq 1 ] && [ -f "${files[0]}" ] && echo "${files[0]}"
}
# What the newest state of the session says: event, lifer, selection.
newest_state() {
    sqlite3 -readonly "$(session_file)" \
        "SELECT event, lifer, selection FROM state ORDER BY id DESC LIMIT 1" 2>/dev/null
}
state_is() {
    [ "$(newest_state)" = "$1" ]
}
