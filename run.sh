#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it under Wine.
# Without a display it starts a virtual one, saves a screenshot and ends after a few seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

deps=$(bash cmake/install-deps.sh)
deps=${deps%/}; deps=${deps%/*}
source cmake/wine-env.sh
source cmake/runs-32bit.sh
varnhold_run_begin
for arch in i686 x86_64; do
  cmake -S . -B "build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLD_DEPS_DIR="$deps" \
        -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch.cmake" >/dev/null
  cmake --build "build/$arch" -j "$(nproc)" --target Varnhold
done
echo "Shipped program: $here/build/i686/App/Varnhold.exe"

# The shipped 32-bit program where this machine runs it, else the 64-bit build.
if varnhold_runs_32bit_code && [ -x /usr/lib/wine/wine ]; then
  export VARNHOLD_RUN_I686=1
fi
[ -n "${DISPLAY:-}" ] || varnhold_start_display
varnhold_wine_setup
exe="$here/build/x86_64/App/Varnhold.exe"
[ -z "${VARNHOLD_RUN_I686:-}" ] || exe="$here/build/i686/App/Varnhold.exe"
echo "Starting: $exe"

if [ -z "$varnhold_xvfb_pid" ]; then
  rc=0
  "$varnhold_wine" "$exe" || rc=$?
  exit "$rc"
fi

varnhold_start_group "$varnhold_wine" "$exe"
sleep "${VARNHOLD_SHOT_DELAY:-6}"
shot="$here/build/screenshot.png"
timeout 60 import -window root "$shot" || varnhold_die "the screenshot could not be taken"
echo "Screenshot of the window: $shot"
