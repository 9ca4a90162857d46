#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it under Wine.
# Without a display it starts a virtual one, saves a screenshot and ends after a few seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

bash cmake/install-deps.sh
for arch in i686 x86_64; do
  cmake -S . -B "build/$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-$arch.cmake" >/dev/null
  cmake --build "build/$arch" -j "$(nproc)" --target Varnhold
done
echo "Shipped program: $here/build/i686/App/Varnhold.exe"

source cmake/wine-env.sh
# This machine runs only 64-bit code, so the x86_64 build is the one started here.
exe="$here/build/x86_64/App/Varnhold.exe"
if [ -n "${DISPLAY:-}" ]; then
  varnhold_wineboot
  exec wine "$exe"
fi

trap 'varnhold_wine_stop; varnhold_stop_display' EXIT
varnhold_start_display
varnhold_wineboot
wine "$exe" &
pid=$!
sleep "${VARNHOLD_SHOT_DELAY:-6}"
shot="$here/build/screenshot.png"
import -window root "$shot"
echo "Screenshot of the window: $shot"
kill "$pid" 2>/dev/null || true
