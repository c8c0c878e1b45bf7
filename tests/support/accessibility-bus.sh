#!/bin/sh
# Runs the program as a screen reader meets it: on a virtual X display, inside a private session
# bus with the accessibility bus, driven through that bus alone by accessibility-bus.py.
#   accessibility-bus.sh walk|menu-bar|events|said|kept|tabs|sheet-tabs|flow|month <program> <work folder>
set -u
part=$1
program=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rm -rf "$work"
mkdir -p "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
for tool in dbus-run-session /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "accessibility-bus.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "accessibility-bus.sh: python3-pyatspi is missing" >&2; exit 1; }
# The desktop's folders of the run stay in the work folder; the program's display and session bus
# are its own.
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS TZ=Asia/Kolkata LANG=C.UTF-8 VORRA_TODAY=2026-11-20 \
    XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" NO_AT_BRIDGE=0 \
    sh "$root/scripts/with-display.sh" \
    dbus-run-session -- /usr/bin/python3 "$here/accessibility-bus.py" "$part" "$program" "$work"
status=$?
if [ "$status" -ne 0 ]; then
    echo "accessibility-bus.sh: the $part through the accessibility bus failed; the program said:" >&2
    cat "$work/program.txt" >&2
fi
exit "$status"
