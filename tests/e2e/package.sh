#!/usr/bin/env bash
# Packs the build with CPack as the Debian package, checks its control data
# and contents, unpacks it and checks what is installed from there, and has
# lintian look at it. Uses the build's binaries as they are.
#   package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/installed_checks.sh"

(cd "$build" && cpack -G DEB -B "$scratch/cpack") > "$scratch/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$scratch/cpack.log")"
arch=$(dpkg --print-architecture)
deb="$scratch/cpack/zorvane_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$scratch/cpack")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zorvane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
# The dependencies come from the binaries: Qt's libraries, each with a version.
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libc6; do
    [[ ", $(field Depends), " == *", $library (>= "* ]] || fail "Depends lacks $library: $(field Depends)"
done
info=$(dpkg-deb --info "$deb")
grep -q '^ Description: breed turtle pictures' <<<"$info" || fail "no description: $info"

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in usr/bin/zorvane usr/bin/zorvane-cli usr/share/applications/zorvane.desktop \
            usr/share/mime/packages/zorvane.xml usr/share/metainfo/org.zorvane.Zorvane.metainfo.xml \
            usr/share/man/man1/zorvane.1.gz usr/share/man/man1/zorvane-cli.1.gz \
            usr/share/bash-completion/completions/zorvane-cli usr/share/doc/zorvane/copyright \
            usr/share/icons/hicolor/scalable/apps/zorvane.svg; do
    grep -qxF "./$path" <<<"$contents" || fail "the package lacks /$path"
done
grep -vE '^\./(usr/|$)' <<<"$contents" && fail "the package puts files outside /usr"

dpkg -x "$deb" "$scratch/root"
check_installed "$scratch/root/usr" "$version"

# Errors fail; warnings are shown.
verdict=0
lintian --fail-on error "$deb" > "$scratch/lintian.log" 2>&1 || verdict=$?
grep -vxF "running with root privileges is not recommended!" "$scratch/lintian.log" || true
[ "$verdict" -eq 0 ] || fail "lintian found errors"
echo "PASS"
