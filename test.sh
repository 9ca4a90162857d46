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

# The shipped i686 program builds at the lowest priority while the tests run (they mostly wait on
# Wine and the simulated device); the checks of the program's image run once it is built.
i686_pid=
if [ -z "${VARNHOLD_QUICK:-}" ]; then
  echo "== building i686 (the shipped program) while the tests run; its log: build/i686-build.log"
  mkdir -p build
  (nice -n 19 bash -c "set -euo pipefail; $(declare -f build); jobs=$jobs; build i686 -DVARNHOLD_TESTS=OFF -DVARNHOLD_BENCH=OFF") \
    > build/i686-build.log 2>&1 &
  i686_pid=$!
fi

source cmake/wine-env.sh
trap 'varnhold_wine_stop; varnhold_stop_display; [ -z "$i686_pid" ] || kill "$i686_pid" 2>/dev/null || true' EXIT
varnhold_start_display
varnhold_wineboot

run_tests() {
  ctest --test-dir build/x86_64 -j "$jobs" --output-on-failure -V --timeout 600 "$@" 2>&1 \
    | grep -v -E '^(UpdateCTestConfiguration|Parse Config file|Constructing a list|Updating test list|Checking test dependency|Test project )'
  return "${PIPESTATUS[0]}"
}

echo "== running the tests"
set +e
if [ -z "$i686_pid" ]; then
  run_tests "$@"
  rc=$?
else
  run_tests -E '^program_' "$@"
  rc=$?
  echo "== waiting for the i686 build"
  wait "$i686_pid"
  built=$?
  i686_pid=
  if [ "$built" -ne 0 ]; then
    cat build/i686-build.log
    echo "the i686 build failed"
    rc=1
  else
    tail -n 1 build/i686-build.log
    file build/i686/App/Varnhold.exe build/x86_64/App/Varnhold.exe
    echo "== checking the programs' images"
    run_tests -R '^program_'
    [ $? -eq 0 ] || rc=1
  fi
fi
set -e
exit "$rc"
