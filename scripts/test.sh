#!/usr/bin/env bash
# Builds Vorra and runs every test: the full build, then the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer. Installs missing packages first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

bash scripts/setup.sh
bash scripts/check-format.sh

bash scripts/configure.sh
# As many jobs as ninja itself would start: two more than there are cores, so that a core does not
# wait while a job reads its files, and a machine shared with other work gives the build its share.
build_jobs=$((jobs + 2))
cmake --build build -j "$build_jobs"

# A debug build, so every assertion is on, but the libraries at -O1, as the checkers' makers advise
# (the test programs stay at -O0), and with line tables for debug information, all a checker's
# report reads (the file and line of each frame): it builds in three quarters of the time of -O0 with
# full debug information, and its tests run in half.
# It builds while the tests of the first run: they spend more than half their time waiting (on their
# windows, timers and the accessibility bus), and the build takes the time they leave.
asan_log=build/sanitizer-build.log
(
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DVORRA_SANITIZE=ON \
        -DVORRA_CORE_ONLY=ON
    cmake --build build-asan -j "$build_jobs" --target VorraCoreTests
) >"$asan_log" 2>&1 &
asan_build=$!
stop_tree() {
    local child
    for child in $(pgrep -P "$1"); do stop_tree "$child"; done
    kill "$1" 2>/dev/null || true
}
if ! ctest --test-dir build --output-on-failure -j "$jobs"; then
    stop_tree "$asan_build"
    exit 1
fi
asan_status=0
wait "$asan_build" || asan_status=$?
cat "$asan_log"
if [ "$asan_status" -ne 0 ]; then
    echo "The sanitizer build failed (exit $asan_status)." >&2
    exit "$asan_status"
fi
# The address checker's hook on __tls_get_addr guesses where a thread's block of a loaded module's
# thread-local data starts from a header glibc's own allocator would put before it. Under the
# checker's allocator there is no such header: when the block happens to start 16 bytes past a page
# boundary (it does in some runs, as the text engine's module keeps its engine per thread), the guess
# reads a size of 64 GiB and the leak checker's tracer faults scanning it at exit ("Tracer caught
# signal 11"). Without the hook those blocks are heap blocks like any other, reached through glibc's
# table of them; every other check is unchanged.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan -L core --output-on-failure -j "$jobs"
