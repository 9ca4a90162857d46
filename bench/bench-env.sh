# Sourced by the benchmark commands that run the program itself: builds a target of a test build
# and starts the run's own Wine server on a virtual display (both stopped when the script exits).
#   varnhold_bench_start TARGET [ARCH]     ARCH: x86_64 (default) or i686
varnhold_bench_start() {
  local target=$1 arch=${2:-x86_64} root deps
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cd "$root"
  deps=$(bash cmake/install-deps.sh)
  deps=${deps%/}; deps=${deps%/*}
  source cmake/wine-env.sh
  source cmake/runs-32bit.sh
  varnhold_run_begin
  if [ "$arch" = i686 ]; then
    varnhold_runs_32bit_code || varnhold_die "the i686 build cannot run here: $varnhold_no_32bit_reason"
    [ -x /usr/lib/wine/wine ] || varnhold_die "the i686 build cannot run here: 32-bit Wine (/usr/lib/wine/wine) is not installed"
    export VARNHOLD_RUN_I686=1
  fi
  cmake -S . -B "build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLD_DEPS_DIR="$deps" \
        -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch.cmake" -DVARNHOLD_TESTS=ON -DVARNHOLD_BENCH=ON >/dev/null
  cmake --build "build/$arch" -j "$(nproc)" --target "$target"
  varnhold_on_end() { varnhold_bench_cleanup_extra; }
  varnhold_start_display
  varnhold_wine_setup
  [ -z "$varnhold_wine32_failure" ] || varnhold_die "the i686 build cannot run here: $varnhold_wine32_failure"
}

# Extra clean-up steps of the caller, run before Wine stops.
varnhold_bench_cleanup_extra() { :; }

# Runs a program of the build in a process group of its own and returns its exit code.
varnhold_bench_run() {
  varnhold_start_group "$varnhold_wine" "$@"
  varnhold_wait_group "$varnhold_last_group"
}
