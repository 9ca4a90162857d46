# Sourced by run.sh and test.sh: a virtual display when there is none, and one Wine prefix
# set up once per run, outside the source tree.
export WINEDEBUG=${WINEDEBUG:--all}
# One prefix per checkout, so two checkouts on one machine never share a wineserver.
varnhold_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/varnhold/wine64-$(printf %s "$varnhold_root" | md5sum | cut -c1-10)}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
varnhold_xvfb_pid=
varnhold_started_display=0

varnhold_start_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local n
  for n in $(seq 91 120); do
    if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then break; fi
  done
  Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  varnhold_xvfb_pid=$!
  export DISPLAY=:$n
  varnhold_started_display=1
  local i
  for i in $(seq 1 50); do
    [ -e /tmp/.X11-unix/X$n ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

varnhold_stop_display() {
  if [ -n "$varnhold_xvfb_pid" ]; then kill "$varnhold_xvfb_pid" 2>/dev/null || true; wait "$varnhold_xvfb_pid" 2>/dev/null || true; fi
}

varnhold_wineboot() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Keep one wineserver alive for the whole run: every test start is then quick.
  wineserver -p >/dev/null 2>&1 || true
  wineboot -u >/dev/null 2>&1 || true
  # A crashing program gets its backtrace printed and ends, instead of waiting on Wine's crash
  # dialog until someone closes it: a crash in a test then fails that test at once rather than
  # standing still until the test's timeout, where it would look like a hang.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
}

varnhold_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
}
