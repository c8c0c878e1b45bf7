#!/usr/bin/env bash
# Configures build/, the one build folder of the program, its tests and its screenshots, always in the
# same way (optimised as a release, without debug information, which no test reads): running the tests
# and then the program, or the other way round, builds nothing twice. Extra CMake options pass through.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@" \
    >/dev/null
