#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the program, its
# desktop entry and its icons.
#   install.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" > /dev/null

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/zorvane" ] || fail "no bin/zorvane"
entry="$prefix/share/applications/zorvane.desktop"
[ -f "$entry" ] || fail "no desktop entry"
for line in "[Desktop Entry]" "Type=Application" "Name=Zorvane" "Exec=zorvane" "Icon=zorvane"; do
    grep -qxF "$line" "$entry" || fail "desktop entry lacks $line"
done
for size in 16 32; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/zorvane.png"
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done
echo "PASS"
