#!/usr/bin/env bash
# A session's gallery in a real headless browser: zorvane-cli gallery of a
# session with a branch, then Debian's chromium loads index.html and two
# generation pages from file:// with no console error, no request outside
# the folder and every picture in view drawn, lays them out within a phone's
# width, and its screenshot of the index shows the chart. xmllint accepts
# every picture. Skipped (77) only when chromium cannot start.
#   gallery_browser.sh ZORVANE_CLI
set -euo pipefail
cli=$1
here=$(dirname "$(readlink -f "$0")")
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || { echo "SKIP: no chromium"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
    echo "FAIL: $*"
    exit 1
}

# Generations 0 to 6, and a branch of 7 and 8 bred from generation 3 again.
"$cli" evolve --seed 0.5 --turtles 16 --generations 6 --journal run.zvs -o a.lpf 2> /dev/null
"$cli" evolve --from run.zvs --generation 3 --generations 2 -o b.lpf 2> /dev/null
"$cli" gallery run.zvs -o site || fail "zorvane-cli gallery failed"
xmllint --noout site/pictures/*.svg || fail "xmllint refuses a picture"
grep -q 'A branch leaves here: <a href="generation-4.html">' site/index.html ||
    fail "the index does not list the branch where it leaves generation 3"

set +e
python3 "$here/browse_gallery.py" "$chromium" site index.html index.png \
    generation-8.html generation-8.png generation-5.html generation-5.png > browsed.txt
status=$?
set -e
cat browsed.txt
[ "$status" -ne 77 ] || { echo "SKIP: chromium cannot start"; exit 77; }
[ "$status" -eq 0 ] || fail "the browser could not be driven"
for page in index.html generation-8.html generation-5.html; do
    line=$(grep "^$page " browsed.txt) || fail "$page was not loaded"
    [[ $line == *" outside=0 errors=0 "* ]] || fail "$page: $line"
    [[ $line =~ images=([0-9]+)/([0-9]+) ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] &&
        [ "${BASH_REMATCH[2]}" -gt 0 ] || fail "$page: not every picture in view was drawn: $line"
    [[ $line == *" phone_width=390" ]] || fail "$page is wider than a phone: $line"
done
[ "$(grep -c '^  ' browsed.txt)" -eq 0 ] || fail "requests outside the folder or errors"

# The chart's best line (blue) and the pictures' frames (grey) in the shot.
pixels_of() { # shot colour
    convert "$1" -fuzz 8% -fill black +opaque "$2" -fill white -opaque "$2" \
        -format "%[fx:round(mean*w*h)]" info:
}
[ "$(pixels_of index.png '#2244aa')" -gt 200 ] || fail "the index's shot shows no chart"
[ "$(pixels_of generation-8.png '#cccccc')" -gt 1000 ] ||
    fail "the generation page's shot shows no framed pictures"
echo "PASS"
