#!/usr/bin/env bash
# Photographs every screen, sheet and settings tab in light and dark, and writes the sample PDFs,
# from throw-away sample books, under a virtual X display. Installs missing packages and builds
# the program first.
#   scripts/screenshots.sh [output folder]      (default: screenshots/ in the checkout)
# VORRA_SNAPSHOT_ONLY=settings,01-vorra limits the run to the scenes whose names contain a piece.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/screenshots}")
cd "$root"

bash scripts/setup.sh
bash scripts/configure.sh
cmake --build build -j "$(nproc)" --target Vorra

# The desktop's own folders of the run stay apart from the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
env XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    LANG=C.UTF-8 VORRA_SNAPSHOT_DIR="$out" \
    sh scripts/with-display.sh build/Vorra/Vorra
echo "Screenshots in $out: $(find "$out" -maxdepth 1 -name '*.png' | wc -l) pictures, $(find "$out" -maxdepth 1 -name '*.pdf' | wc -l) PDFs"
