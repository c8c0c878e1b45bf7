#!/bin/sh
# A launch maps none of the libraries the program loads only when first asked (text recognition,
# HEIC pictures, the demo recorder's movies, Qt's picture formats other than its own, and what they
# bring along): started over sample books and left until it has drawn them, the program holds none
# of them.
#   launch-libraries.sh <program> <work folder>
set -u
program=$1
folder=$2
. "$(dirname "$0")/patience.sh"
rm -rf "$folder"
mkdir -p "$folder/Library"
mkdir -m 700 "$folder/runtime"
env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 VORRA_TODAY=2026-11-20 VORRA_STAMPS="$folder/stamps" \
    XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" XDG_CACHE_HOME="$folder/cache" \
    XDG_RUNTIME_DIR="$folder/runtime" VORRA_LIBRARY_DIR="$folder/Library" "$program" >"$folder/output.txt" 2>&1 &
pid=$!
# Until it has drawn its books, however long a busy machine takes.
drawn_or_ended() { grep -q ' screen ' "$folder/stamps" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; }
patiently "the program to draw its books" drawn_or_ended
# What the first turns after the books came in might load, too.
sleep 1
mapped=$(grep -oE '/[^ ]*/(lib(tesseract|lept|heif|avcodec|avformat|avutil|swscale|x264|curl|tiff|webp|mng)[^/ ]*|imageformats/[^ ]*)' \
    "/proc/$pid/maps" | sort -u)
drawn=$(grep -c ' screen ' "$folder/stamps" 2>/dev/null)
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "${drawn:-0}" -gt 0 ] || { cat "$folder/output.txt"; echo "the program never drew its books" >&2; exit 1; }
[ -z "$mapped" ] || { echo "mapped at launch:" >&2; echo "$mapped" >&2; exit 1; }
