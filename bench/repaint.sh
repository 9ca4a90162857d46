#!/usr/bin/env bash
# Builds the x86_64 test build and runs the repaint benchmark under Wine on a virtual display:
# the program without a device, its "Offline" blinking. Prints the UI thread's CPU time per blink
# toggle against a repaint of the whole window (and their ratio), then the idle program's CPU
# time while it blinks. Extra arguments go to the benchmark (--idle-seconds N, --min-cpu-ms N).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash cmake/install-deps.sh
cmake -S . -B build/x86_64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake -DVARNHOLD_TESTS=ON -DVARNHOLD_BENCH=ON >/dev/null
cmake --build build/x86_64 -j "$(nproc)" --target bench_repaint

source cmake/wine-env.sh
trap 'varnhold_wine_stop; varnhold_stop_display' EXIT
varnhold_start_display
varnhold_wineboot
wine build/x86_64/bench/bench_repaint.exe "$@" | cat
