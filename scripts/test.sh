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
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# A debug build, so every assertion is on, but the libraries at -O1, as the checkers' makers advise
# (the test programs stay at -O0), and with line tables for debug information, all a checker's
# report reads (the file and line of each frame): it builds in three quarters of the time of -O0 with
# full debug information, and its tests run in half.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DVORRA_SANITIZE=ON \
    -DVORRA_CORE_ONLY=ON >/dev/null
cmake --build build-asan -j "$jobs" --target VorraCoreTests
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
