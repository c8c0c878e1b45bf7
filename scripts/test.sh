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
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan -L core --output-on-failure -j "$jobs"
