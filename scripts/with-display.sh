#!/bin/sh
# Runs a command on a virtual X display of its own and exits with the command's status.
#   with-display.sh <command> [argument...]
# Xvfb picks the display number itself (-displayfd): it takes the first one no other server holds
# at that moment, so runs started together never share one. The command gets DISPLAY and a private
# XAUTHORITY (a random cookie only it holds), no WAYLAND_DISPLAY, and a 1600x1000 screen at 24 bits;
# the server listens on no TCP port and is stopped when the command ends. It never resets: a reset,
# which a server makes when its last set-up client leaves, would close every connection still being
# set up, and a program starting while a short-lived client (the accessibility bus's launcher, say)
# leaves would fail to connect.
set -u
fail() {
    echo "with-display.sh: $*" >&2
    exit 1
}
[ "$#" -gt 0 ] || { echo "usage: with-display.sh <command> [argument...]" >&2; exit 2; }
for tool in Xvfb xauth od; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

folder=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX") || fail "cannot make a folder for the server"
server=
stop() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$folder"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The cookie goes in before the server starts, when its number is not yet known: an entry for any
# host and any display (family ffff, empty address and number), which the server and Xlib both take.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
[ "${#cookie}" -eq 32 ] || fail "cannot read a random cookie"
: >"$folder/auth" || fail "cannot write the cookie"
printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$cookie" |
    xauth -q -f "$folder/auth" nmerge - || fail "cannot write the cookie"

# The server writes its display number to fd 3 once it takes connections, and closes it; if it
# cannot start, it ends and the read meets the end of the pipe instead.
mkfifo "$folder/number" || fail "cannot make a pipe for the display number"
Xvfb -displayfd 3 -noreset -auth "$folder/auth" -screen 0 1600x1000x24 -nolisten tcp \
    3>"$folder/number" >"$folder/server.txt" 2>&1 &
server=$!
number=
read -r number <"$folder/number"
case $number in
'' | *[!0-9]*)
    cat "$folder/server.txt" >&2
    fail "the X server did not start"
    ;;
esac

unset WAYLAND_DISPLAY
DISPLAY=:$number
XAUTHORITY=$folder/auth
export DISPLAY XAUTHORITY
"$@"
exit $?
