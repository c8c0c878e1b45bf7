#!/bin/sh
# Runs the program's end-to-end self-test headless in the scratch folder given, taking the day given
# for today, and fails on any FAIL line, on a missing summary, or on a non-zero exit.
#   selftest.sh <program> <scratch folder> <today, as 2026-11-20>
set -u
program=$1
scratch=$2
today=$3
# The desktop's own folders (settings, data, cache) stay beside the scratch folder.
home=$scratch.home
mkdir -p "$home"
log=$home/output.txt
env QT_QPA_PLATFORM=offscreen TZ=Asia/Kolkata LANG=C.UTF-8 VORRA_TODAY="$today" \
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    VORRA_SELFTEST_DIR="$scratch" "$program" >"$log" 2>&1
status=$?
cat "$log"
if grep -q '^FAIL' "$log"; then
    echo "selftest.sh: the self-test reported failed checks" >&2
    exit 1
fi
if ! grep -Eq '^[0-9]+ passed, 0 failed$' "$log"; then
    echo "selftest.sh: the self-test printed no summary" >&2
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "selftest.sh: the self-test ended with status $status" >&2
    exit 1
fi
