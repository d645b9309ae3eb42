#!/usr/bin/env bash
# An animated SVG made by `zorvane-cli animate` in a real headless browser
# (Debian's chromium), from file://, with no script: early in the drawing it
# shows part of the picture, in the hold at its end the whole of it, pixel
# for pixel the same SVG with its animations taken out. The browser's
# virtual time runs the animation, so no test waits on a clock. Skipped (77)
# only when chromium cannot start.
#   animated_svg_browser.sh ZORVANE_CLI
set -euo pipefail
cli=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

fail() {
    echo "FAIL: $*"
    exit 1
}

browser=(chromium --headless --disable-gpu --disable-quic --no-first-run
    --disable-background-networking --disable-component-update --disable-sync
    --enable-logging=stderr --v=0 --window-size=400,300)
if [ "$(id -u)" = 0 ]; then
    browser+=(--no-sandbox)
fi

# shot NAME URL MILLISECONDS: a screenshot after that much virtual time, with
# a fresh profile; the browser's log goes to NAME.log.
shot() {
    rm -rf profile
    timeout 120 "${browser[@]}" --user-data-dir="$scratch/profile" \
        --virtual-time-budget="$3" --screenshot="$scratch/$1.png" "$2" >"$1.log" 2>&1
}

if ! command -v chromium >/dev/null || ! shot blank about:blank 100 || [ ! -s blank.png ]; then
    echo "SKIP: chromium cannot start"
    exit 77
fi

# Ten lines over 4 s, then a 2 s hold: the whole picture from 3.6 s to 6 s.
"$cli" animate --expr '( REPEAT_10 ( BLOCK ( FWD_100 ) ( RED_16 ) ) ( RIGHT_45 ) ( RIGHT_10 ) )' \
    --size 400x300 --duration 4 --hold 2 -o drawing.svg
xmllint --noout drawing.svg || fail "xmllint refuses drawing.svg"
if grep -q '<script' drawing.svg; then fail "drawing.svg holds a script"; fi
# The finished picture: every element visible, no animation.
sed -e 's/ visibility="hidden"><animate[^>]*\/><\/path>/\/>/' drawing.svg >whole.svg
if grep -q '<animate' whole.svg; then fail "whole.svg still animates"; fi

shot early "file://$scratch/drawing.svg" 1000 || fail "chromium failed on drawing.svg"
shot late "file://$scratch/drawing.svg" 5000 || fail "chromium failed on drawing.svg"
shot whole "file://$scratch/whole.svg" 100 || fail "chromium failed on whole.svg"
for log in early late whole; do
    if grep -E 'CONSOLE|Uncaught|ERR_FILE_NOT_FOUND|ERR_ACCESS' "$log.log"; then
        fail "the browser reported an error on $log"
    fi
done

inked() { convert "$1" -colorspace Gray -threshold 99% -negate -format '%[fx:round(mean*w*h)]' info:; }
early=$(inked early.png)
late=$(inked late.png)
echo "inked pixels: early $early, late $late"
[ "$late" -gt 1000 ] || fail "the end shows almost nothing ($late pixels)"
[ "$early" -gt 0 ] || fail "1 s in shows nothing"
[ "$((early * 2))" -lt "$late" ] || fail "1 s in shows most of the picture ($early of $late)"
differ=$(compare -metric AE late.png whole.png null: 2>&1 || true)
[ "$differ" = 0 ] || fail "the end differs from the whole picture in $differ pixels"
echo "PASS"
