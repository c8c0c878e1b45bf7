#!/bin/sh
# Fails when the program names a symbol of Qt's private interface to the system's loader: on a Qt
# without it the program would not start, where it should leave the keys to Qt and say so.
#   qt-private-names.sh <program>
set -u
command -v nm >/dev/null || { echo "qt-private-names.sh: nm is missing (binutils)" >&2; exit 1; }
named=$(nm -D --undefined-only "$1") || { echo "qt-private-names.sh: cannot read $1" >&2; exit 1; }
private=$(printf '%s\n' "$named" | grep '_PRIVATE_API')
if [ -n "$private" ]; then
    echo "The program names Qt's private interface to the loader:"
    printf '%s\n' "$private"
    exit 1
fi
echo "The program names nothing of Qt's private interface to the loader."
