#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the programs, the
# desktop entry, the MIME type, the AppStream data, the icons, the manual
# pages and the completion there.
#   install.sh BUILD_DIR VERSION
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$1" --prefix "$scratch/prefix" > /dev/null
source "$(dirname "$0")/installed_checks.sh"
check_installed "$scratch/prefix" "$2"
echo "PASS"
