#!/usr/bin/env bash
# Builds a test build and runs the upgrade benchmark under Wine: one full upgrade against the
# simulated device at full-speed pacing (one 64-byte report per millisecond each way), with the
# product's fixed waits. Prints the measured time, the floor and their ratio.
#   --arch x86_64|i686   the build to measure (x86_64; i686 is the shipped program's code)
# Other arguments go to the benchmark (--runs N, --pacing bus|simulator|both).
set -euo pipefail
arch=x86_64
args=()
while [ $# -gt 0 ]; do
  case $1 in
    --arch) arch=${2:?--arch takes x86_64 or i686}; shift 2 ;;
    --arch=*) arch=${1#--arch=}; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
case $arch in x86_64|i686) ;; *) echo "--arch takes x86_64 or i686" >&2; exit 2 ;; esac
source "$(dirname "$0")/bench-env.sh"
varnhold_bench_start bench_upgrade "$arch"
varnhold_bench_run "build/$arch/bench/bench_upgrade.exe" "${args[@]}"
