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

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORRA_SANITIZE=ON -DVORRA_CORE_ONLY=ON >/dev/null
cmake --build build-asan -j "$jobs" --target VorraCoreTests
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
if ! ctest --test-dir build-asan -L core --output-on-failure -j "$jobs" | tee build-asan/core-tests.txt; then
    # Now and then the leak checker's own tracer faults while it stops the process at its end ("Tracer
    # caught signal 11"), after every test passed: a fault of the checker, not a leak. When that is
    # the only fault, those test processes run once more; any other failure stands.
    faults=$(grep -c 'LeakSanitizer has encountered a fatal error' build-asan/core-tests.txt || true)
    failed=$(grep -cE '^[[:space:]]+[0-9]+ - ' build-asan/core-tests.txt || true)
    if [ "$faults" -eq 0 ] || [ "$faults" -ne "$failed" ] ||
        grep -qE '\[  FAILED  \]|ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error' build-asan/core-tests.txt; then
        exit 1
    fi
    echo "The leak checker faulted in $faults test process(es) that passed; running them once more."
    ctest --test-dir build-asan -L core --output-on-failure --rerun-failed
fi
