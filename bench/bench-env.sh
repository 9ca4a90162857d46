# Sourced by the benchmark commands that run the program itself: builds a target of the x86_64
# test build and starts Wine on a virtual display (stopped again when the script exits).
#   varnhold_bench_start TARGET
varnhold_bench_start() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cd "$root"
  bash cmake/install-deps.sh
  cmake -S . -B build/x86_64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake -DVARNHOLD_TESTS=ON -DVARNHOLD_BENCH=ON >/dev/null
  cmake --build build/x86_64 -j "$(nproc)" --target "$1"
  source cmake/wine-env.sh
  trap 'varnhold_bench_cleanup' EXIT
  varnhold_start_display
  varnhold_wineboot
}

# Extra clean-up steps of the caller, run before Wine stops.
varnhold_bench_cleanup_extra() { :; }

varnhold_bench_cleanup() {
  varnhold_bench_cleanup_extra
  varnhold_wine_stop
  varnhold_stop_display
}
