#!/bin/sh
# The self-test never empties a folder it did not make: pointed at a folder holding someone's file,
# it reports one FAIL line, ends with status 1 and leaves the file where it was.
#   selftest-refuses.sh <program> <work folder>
set -u
program=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder/someone"
echo "keep me" >"$folder/someone/notes.txt"
env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 VORRA_TODAY=2026-11-20 \
    XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" XDG_CACHE_HOME="$folder/cache" \
    VORRA_SELFTEST_DIR="$folder/someone" "$program" >"$folder/output.txt" 2>&1
status=$?
cat "$folder/output.txt"
[ "$status" -eq 1 ] || { echo "expected status 1, got $status" >&2; exit 1; }
[ "$(grep -c '^FAIL' "$folder/output.txt")" -eq 1 ] || { echo "expected one FAIL line" >&2; exit 1; }
[ "$(cat "$folder/someone/notes.txt")" = "keep me" ] || { echo "the folder was touched" >&2; exit 1; }
[ "$(ls -A "$folder/someone")" = "notes.txt" ] || { echo "the folder was touched" >&2; exit 1; }
