#!/bin/sh
# A library file that would block whoever opens it (a named pipe) neither hangs the program nor keeps
# it from quitting: started over it, the program runs, and SIGTERM ends it within a few seconds,
# with nothing written where the pipe is.
#   library-that-blocks.sh <program> <work folder>
set -u
program=$1
folder=$2
rm -rf "$folder"
mkdir -p "$folder/Library"
mkdir -m 700 "$folder/runtime"
mkfifo "$folder/Library/vorra.json"
env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 VORRA_TODAY=2026-11-20 \
    XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" XDG_CACHE_HOME="$folder/cache" \
    XDG_RUNTIME_DIR="$folder/runtime" VORRA_LIBRARY_DIR="$folder/Library" "$program" >"$folder/output.txt" 2>&1 &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
    cat "$folder/output.txt"
    echo "the program ended by itself" >&2
    exit 1
fi
kill -TERM "$pid"
# A guard against a hang, not a measure: the program ends at once, and only one that never would is
# still running after a minute, however busy the machine.
waited=0
while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    echo "the program was still running 60 s after SIGTERM" >&2
    exit 1
fi
wait "$pid"
status=$?
cat "$folder/output.txt"
[ "$status" -eq 0 ] || { echo "expected status 0, got $status" >&2; exit 1; }
[ -p "$folder/Library/vorra.json" ] || { echo "the library file was replaced" >&2; exit 1; }
