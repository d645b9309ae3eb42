#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building and testing need,
# only those that are missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libsqlite3-dev
  qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libuemf-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  # animated GIFs, and the reduction of a frame's colours to what a GIF holds
  libgif-dev libimagequant-dev
  # the programs' allocator, and the one the benchmarks also time against
  libjemalloc-dev libmimalloc-dev
  # tests: outside readers of what we write, and a display for the real program
  ghostscript emf2svg poppler-utils sqlite3 pngcheck
  xvfb xauth xdotool imagemagick x11-apps fonts-dejavu-core xclip
  # a real browser for the gallery's pages and the animated SVGs; ImageMagick
  # reads animated PNGs through ffmpeg
  ffmpeg chromium
  # tests of what is installed, and of the Debian package
  desktop-file-utils appstream shared-mime-info libxml2-utils man-db
  dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
