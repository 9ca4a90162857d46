#!/usr/bin/env bash
# Installs what is missing, builds the shipped i686 program and the x86_64 test build,
# and runs every test under Wine on a virtual display.
# For a quick round while working: VARNHOLD_QUICK=1 bash test.sh -R <test-regex>
# (skips the i686 build; arguments go to ctest).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

bash cmake/install-deps.sh
jobs=$(nproc)

build() { # arch, extra cmake args...
  local arch=$1; shift
  cmake -S . -B "build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch.cmake" "$@" >/dev/null
  cmake --build "build/$arch" -j "$jobs"
}

echo "== building x86_64 (tests)"
build x86_64 -DVARNHOLD_TESTS=ON -DVARNHOLD_BENCH=ON
if [ -z "${VARNHOLD_QUICK:-}" ]; then
  echo "== building i686 (the shipped program)"
  build i686 -DVARNHOLD_TESTS=OFF -DVARNHOLD_BENCH=OFF
  file build/i686/App/Varnhold.exe build/x86_64/App/Varnhold.exe
fi

source cmake/wine-env.sh
trap 'varnhold_wine_stop; varnhold_stop_display' EXIT
varnhold_start_display
varnhold_wineboot

echo "== running the tests"
set +e
ctest --test-dir build/x86_64 -j "$jobs" --output-on-failure -V --timeout 600 "$@" 2>&1 \
  | grep -v -E '^(UpdateCTestConfiguration|Parse Config file|Constructing a list|Updating test list|Checking test dependency|Test project )'
rc=${PIPESTATUS[0]}
set -e
exit "$rc"
