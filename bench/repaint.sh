#!/usr/bin/env bash
# Builds the x86_64 test build and runs the repaint benchmark under Wine on a virtual display:
# the program without a device, its "Offline" blinking. Prints the UI thread's CPU time per blink
# toggle against a repaint of the whole window (and their ratio), then the idle program's CPU
# time while it blinks. Extra arguments go to the benchmark (--idle-seconds N, --min-cpu-ms N).
set -euo pipefail
source "$(dirname "$0")/bench-env.sh"
varnhold_bench_start bench_repaint
varnhold_bench_run build/x86_64/bench/bench_repaint.exe "$@"
