#!/usr/bin/env bash
# Builds the test build of one architecture (--arch i686|x86_64, x86_64 when not given) and runs
# the upgrade benchmark under Wine: one full upgrade against the simulated device at full-speed
# pacing (one 64-byte report per millisecond each way), with the product's fixed waits. Prints the
# measured time, the floor and their ratio.
# Other arguments go to the benchmark (--runs N, --pacing bus|simulator|both).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

arch=x86_64
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --arch) arch=${2:-}; shift 2 || { echo "--arch needs i686 or x86_64" >&2; exit 2; } ;;
    --arch=*) arch=${1#--arch=}; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
case "$arch" in
  i686|x86_64) ;;
  *) echo "--arch: i686 or x86_64, not '$arch'" >&2; exit 2 ;;
esac

bash cmake/install-deps.sh
cmake -S . -B "build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch.cmake" >/dev/null
cmake --build "build/$arch" -j "$(nproc)" --target bench_upgrade

source cmake/wine-env.sh
trap 'varnhold_wine_stop' EXIT
varnhold_wineboot
wine "build/$arch/bench/bench_upgrade.exe" ${args[@]+"${args[@]}"}
