#!/bin/sh
# A library file that would block whoever opens it (a named pipe) neither hangs the program nor keeps
# it from quitting: started over it, the program comes up, and SIGTERM ends it with status 0, with
# nothing written where the pipe is.
#   library-that-blocks.sh <program> <work folder>
set -u
program=$1
folder=$2
. "$(dirname "$0")/patience.sh"
rm -rf "$folder"
mkdir -p "$folder/Library"
mkdir -m 700 "$folder/runtime"
mkfifo "$folder/Library/vorra.json"
env QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 VORRA_TODAY=2026-11-20 VORRA_STAMPS="$folder/stamps" \
    XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" XDG_CACHE_HOME="$folder/cache" \
    XDG_RUNTIME_DIR="$folder/runtime" VORRA_LIBRARY_DIR="$folder/Library" "$program" >"$folder/output.txt" 2>&1 &
pid=$!
# Up: its window painted, however long a busy machine takes to start it.
up_or_ended() { grep -q '^[0-9.]* painted$' "$folder/stamps" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; }
if ! patiently "the program to paint its window" up_or_ended; then
    kill -KILL "$pid"
    exit 1
fi
if ! kill -0 "$pid" 2>/dev/null; then
    cat "$folder/output.txt"
    echo "the program ended by itself" >&2
    exit 1
fi
kill -TERM "$pid"
# The program ends at once; only one that never would outlasts the wait.
ended() { ! kill -0 "$pid" 2>/dev/null; }
if ! patiently "the program to end after SIGTERM" ended; then
    kill -KILL "$pid"
    exit 1
fi
wait "$pid"
status=$?
cat "$folder/output.txt"
[ "$status" -eq 0 ] || { echo "expected status 0, got $status" >&2; exit 1; }
[ -p "$folder/Library/vorra.json" ] || { echo "the library file was replaced" >&2; exit 1; }
