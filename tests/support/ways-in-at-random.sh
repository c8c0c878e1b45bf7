#!/bin/sh
# Runs the ways in at random as a person and a screen reader meet the program: on a virtual X display
# of its own (the middle button pastes the primary selection only there, and another window takes the
# keyboard through the X server), inside a private session bus with the desktop's accessibility bus,
# on which the test reads what a screen reader hears and sets text as one does.
# Unless VORRA_WAYS_IN_SEED is given, the run's seed is the commit's (a digest of `git rev-parse HEAD`,
# or of the sources where there is no git), so that every commit tries other sequences and a
# failure comes again on the same commit; the run prints it, and each failure the command that
# replays it.
#   ways-in-at-random.sh <test program> [argument...]
set -u
program=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${VORRA_WAYS_IN_SEED:-}" ]; then
    if commit=$(git -C "$root" rev-parse HEAD 2>/dev/null); then
        VORRA_WAYS_IN_SEED_FROM="commit $commit"
        digest=$(printf '%s' "$commit" | cksum)
    else
        VORRA_WAYS_IN_SEED_FROM="the sources"
        digest=$(find "$root/VorraCore" "$root/Vorra" "$root/tests" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
            LC_ALL=C sort -z | xargs -0 cat | cksum)
    fi
    VORRA_WAYS_IN_SEED=${digest%% *}
    export VORRA_WAYS_IN_SEED VORRA_WAYS_IN_SEED_FROM
fi
exec sh "$here/on-the-accessibility-bus.sh" "$program" --gtest_filter='WaysInAtRandom.*' "$@"
