#!/usr/bin/env bash
# Builds the x86_64 test build and runs the upgrade benchmark under Wine: one full upgrade
# against the simulated device at full-speed pacing (one 64-byte report per millisecond each
# way), with the product's fixed waits. Prints the measured time, the floor and their ratio.
# Extra arguments go to the benchmark (--runs N, --pacing bus|simulator|both).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash cmake/install-deps.sh
cmake -S . -B build/x86_64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake >/dev/null
cmake --build build/x86_64 -j "$(nproc)" --target bench_upgrade

source cmake/wine-env.sh
trap 'varnhold_wine_stop' EXIT
varnhold_wineboot
wine build/x86_64/bench/bench_upgrade.exe "$@"
