#!/usr/bin/env bash
# Builds the Debian package build/zorvane_VERSION_ARCH.deb: a Release build
# with Debian's hardening flags and without tests, put together by CPack.
#   package.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
"$root/scripts/setup.sh"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVANE_TESTS=OFF \
      -DZORVANE_BENCH=OFF \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build "$root/build/release" -j "$jobs"
(cd "$root/build/release" && cpack -G DEB -B "$root/build/package")
mv "$root"/build/package/zorvane_*.deb "$root/build/"
ls "$root"/build/zorvane_*.deb
