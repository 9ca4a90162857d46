#!/usr/bin/env bash
# Installs what is missing, builds both architectures with their tests, and runs every test
# under Wine on a virtual display. The run owns its Wine server and its display; a second run of
# the same checkout waits for the first. Its last line sums up every test it ran:
# "N passed, N failed" (", N skipped" where tests skipped).
# For a quick round while working: VARNHOLD_QUICK=1 bash test.sh -R <test-regex>
# (one architecture, x86_64 unless VARNHOLD_QUICK_ARCH=i686; arguments go to ctest).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

# The run's last lines, however it ends: the i686 notice where the i686 tests did not run, and
# the counts of every ctest round. What failed without a test to show it (a build, a round that
# did not finish, the run's server going away) counts as one failure each; a run that stopped
# before any of that (its set-up, a signal) counts its stop as one, so that the last line agrees
# with the exit code.
tests_passed=0 tests_failed=0 tests_skipped=0 i686_notice=
summary() { # the run's exit code
  [ "${1:-0}" = 0 ] || [ "$tests_failed" != 0 ] || tests_failed=1
  [ -z "$i686_notice" ] || echo "== $i686_notice"
  echo "$tests_passed passed, $tests_failed failed$([ "$tests_skipped" = 0 ] || echo ", $tests_skipped skipped")"
}
trap 'summary $?' EXIT

deps=$(bash cmake/install-deps.sh)
deps=${deps%/}; deps=${deps%/*}
source cmake/wine-env.sh
source cmake/runs-32bit.sh
varnhold_after_end() { summary "$1"; }
varnhold_run_begin
jobs=$(nproc)

build() { # arch, extra cmake args...
  local arch=$1; shift
  cmake -S . -B "build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLD_DEPS_DIR="$deps" \
        -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch.cmake" -DVARNHOLD_TESTS=ON -DVARNHOLD_BENCH=ON "$@" >/dev/null
  cmake --build "build/$arch" -j "$jobs"
}

# Starts a build in a process group of the run's (under the given command, if any): a signal to
# the run ends it at once, where a build in the foreground would first run to its end.
start_build() { # arch, command...
  local arch=$1; shift
  varnhold_start_group "$@" bash -c "set -euo pipefail; deps='$deps'; jobs=$jobs; $(declare -f build); build $arch"
}

# Adds what a ctest round reported at its end to the run's counts. ctest counts a skipped test
# among those that passed. A round that failed without a failing test (it ended without its
# summary: a crash, a kill, no test found) counts as one failure.
count_round() { # ctest's output, its exit code
  local summary total failed skipped
  if ! summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+$' "$1" | tail -n1); then
    echo "error: the ctest round ended without its summary (exit code $2)"
    tests_failed=$((tests_failed + 1))
    return 0
  fi
  failed=${summary#*passed, }; failed=${failed%% *}
  total=${summary##* }
  skipped=$(sed -n '/^The following tests did not run:$/,/^$/p' "$1" | grep -c ' (Skipped)$') || true
  tests_skipped=$((tests_skipped + skipped))
  tests_passed=$((tests_passed + total - failed - skipped))
  if [ "$2" != 0 ] && [ "$failed" = 0 ]; then
    echo "error: the ctest round failed (exit code $2) though none of its tests did"
    failed=1
  fi
  tests_failed=$((tests_failed + failed))
}

# Runs ctest on one build in a process group of its own; its exit code is the result. A round
# that finds no test fails.
run_tests() { # build folder, ctest args...
  local dir=$1; shift
  local out=build/.ctest-round.log
  varnhold_start_group bash -c '
    dir=$1 jobs=$2 out=$3; shift 3
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure -V --timeout 600 --no-tests=error "$@" 2>&1 \
      | grep -v -E "^(UpdateCTestConfiguration|Parse Config file|Constructing a list|Updating test list|Checking test dependency|Test project )" \
      | tee "$out"
    exit "${PIPESTATUS[0]}"' run_tests "$dir" "$jobs" "$out" "$@"
  local rc=0
  varnhold_wait_group "$varnhold_last_group" || rc=$?
  count_round "$out" "$rc"
  rm -f "$out"
  return $rc
}

# The i686 build's tests need 32-bit Wine, which needs a kernel that runs 32-bit code.
i686_runs=0
i686_not_run="the i686 tests are built but not run"
if ! varnhold_runs_32bit_code; then
  i686_not_run="$i686_not_run: $varnhold_no_32bit_reason"
elif [ ! -x /usr/lib/wine/wine ]; then
  i686_not_run="$i686_not_run: 32-bit Wine (/usr/lib/wine/wine) is not installed"
else
  i686_runs=1
  export VARNHOLD_RUN_I686=1
fi
# Where 32-bit Wine was to run but does not start, the set-up says why.
i686_after_setup() {
  if [ $i686_runs = 1 ] && [ -n "$varnhold_wine32_failure" ]; then
    i686_runs=0
    i686_not_run="$i686_not_run: $varnhold_wine32_failure"
  fi
}

rc=0
if [ -n "${VARNHOLD_QUICK:-}" ]; then
  arch=${VARNHOLD_QUICK_ARCH:-x86_64}
  echo "== building $arch (tests)"
  start_build "$arch"
  varnhold_wait_group "$varnhold_last_group"
  [ "$arch" != i686 ] || [ $i686_runs = 1 ] || varnhold_die "$i686_not_run"
  varnhold_start_display
  varnhold_wine_setup
  i686_after_setup
  [ "$arch" != i686 ] || [ $i686_runs = 1 ] || varnhold_die "$i686_not_run"
  varnhold_keep_desktop "build/$arch/tests/support/DesktopKeeper.exe"
  echo "== running the $arch tests"
  run_tests "build/$arch" "$@" || rc=1
else
  echo "== building x86_64 (tests)"
  start_build x86_64
  varnhold_wait_group "$varnhold_last_group"
  # The i686 build (the shipped program and its tests) builds at the lowest priority while the
  # x86_64 tests run: they mostly wait on Wine and the simulated device.
  echo "== building i686 while the x86_64 tests run; its log: build/i686-build.log"
  start_build i686 nice -n 19 > build/i686-build.log 2>&1
  i686_build=$varnhold_last_group
  varnhold_start_display
  varnhold_wine_setup
  i686_after_setup
  varnhold_keep_desktop build/x86_64/tests/support/DesktopKeeper.exe

  # After the i686 tests: the checks of both programs' images and the comparison of what the two
  # builds drew.
  after_i686='^(program_.*|test_screenshots_across_builds)$'
  echo "== running the x86_64 tests"
  run_tests build/x86_64 -E "$after_i686" "$@" || rc=1
  echo "== waiting for the i686 build"
  built=0
  varnhold_wait_group "$i686_build" || built=$?
  if [ "$built" -ne 0 ]; then
    tail -n 60 build/i686-build.log
    echo "the i686 build failed"
    tests_failed=$((tests_failed + 1))
    rc=1
  else
    tail -n 1 build/i686-build.log
    file build/i686/App/Varnhold.exe build/x86_64/App/Varnhold.exe
    if [ $i686_runs = 1 ]; then
      echo "== running the i686 tests"
      run_tests build/i686 "$@" || rc=1
    else
      echo "== $i686_not_run; checking the shipped program's image"
      run_tests build/i686 -R '^program_' || rc=1
      i686_notice=$i686_not_run
    fi
    echo "== checking the programs' images and comparing the two builds' screenshots"
    run_tests build/x86_64 -R "$after_i686" || rc=1
  fi
fi
if ! varnhold_check_server; then
  tests_failed=$((tests_failed + 1))
  rc=1
fi
exit "$rc"
