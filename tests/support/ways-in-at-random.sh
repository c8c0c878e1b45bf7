#!/bin/sh
# Runs the ways in at random as a person and a screen reader meet the program: on a virtual X display
# of its own (the middle button pastes the primary selection only there, and another window takes the
# keyboard through the X server), inside a private session bus with the desktop's accessibility bus,
# on which the test reads what a screen reader hears and sets text as one does.
#   ways-in-at-random.sh <test program> [argument...]
set -u
program=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/on-the-accessibility-bus.sh" "$program" --gtest_filter='WaysInAtRandom.*' "$@"
