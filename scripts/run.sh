#!/usr/bin/env bash
# Builds Vorra and starts it. Installs missing packages first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/configure.sh
cmake --build build -j "$(nproc)" --target Vorra
exec build/Vorra/Vorra
