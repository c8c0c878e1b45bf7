#!/bin/sh
# Runs a test program as a screen reader meets it: on a virtual X display of its own, inside a private
# session bus with the desktop's accessibility bus, on which its tests ask the program as a screen
# reader does.
#   on-the-accessibility-bus.sh <test program> [argument...]
set -u
program=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
command -v dbus-run-session >/dev/null || { echo "on-the-accessibility-bus.sh: dbus-run-session is missing (scripts/setup.sh installs it)" >&2; exit 1; }
# The buses' sockets stay in a folder of the run's own, removed when it ends.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/on-the-bus.XXXXXX") || exit 1
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$runtime" NO_AT_BRIDGE=0 \
    QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    sh "$root/scripts/with-display.sh" dbus-run-session -- "$program" "$@"
