# Sourced by run.sh, test.sh and the benchmark scripts: a run owns its Wine prefix, its Wine
# server and its virtual display, and gives each back at its end.
#
#   varnhold_run_begin        lock the checkout against a second run (waits, with a message)
#   varnhold_start_display    an Xvfb of the run's own, on a number it chooses itself
#   varnhold_wine_setup       lock the prefix, make it whole, start the run's persistent server
#   varnhold_keep_desktop     hold Wine's desktop for the run (a test build's keeper program)
#   varnhold_start_group      start a command in a process group of its own (ended at exit)
#   varnhold_check_server     fail unless the server is still the one the run started
#   varnhold_run_end          end the groups, stop the server and the display (at exit)
#
# The prefix is the checkout's own unless VARNHOLD_WINEPREFIX names one on purpose; an inherited
# WINEPREFIX is ignored, so two checkouts never share a server by accident.
varnhold_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export VARNHOLD_WINEPREFIX=${VARNHOLD_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/varnhold/wine64-$(printf %s "$varnhold_root" | md5sum | cut -c1-10)}
export WINEPREFIX=$VARNHOLD_WINEPREFIX

# The 64-bit loader and server by their own names: Debian's `wine` script prefers the 32-bit
# loader whenever wine32 is installed, even where the kernel cannot run 32-bit code, and its
# `wineserver` script makes every server end 0 s after its last program.
varnhold_wine=/usr/lib/wine/wine64
[ -x "$varnhold_wine" ] || varnhold_wine=$(command -v wine64 || command -v wine)
varnhold_wineserver=/usr/lib/wine/wineserver64
[ -x "$varnhold_wineserver" ] || varnhold_wineserver=$(command -v wineserver64 || command -v wineserver)
export WINELOADER=$varnhold_wine

varnhold_xvfb_pid=
varnhold_server_pid=
varnhold_groups=()

varnhold_die() {
  echo "error: $*" >&2
  exit 1
}

# Takes an exclusive lock on a file for the rest of the shell's life, on the given descriptor.
# A second holder waits (saying so) up to VARNHOLD_LOCK_WAIT seconds, then the run fails.
varnhold_lock() { # fd, file, what
  local fd=$1 file=$2 what=$3
  mkdir -p "$(dirname "$file")"
  eval "exec $fd>>\"\$file\""
  if ! flock -n "$fd"; then
    echo "== $what is in use by another run; waiting for it to end (up to ${VARNHOLD_LOCK_WAIT:-3600} s)"
    flock -w "${VARNHOLD_LOCK_WAIT:-3600}" "$fd" || varnhold_die "$what is still in use by another run; giving up"
    echo "== $what is free again"
  fi
}

varnhold_run_begin() {
  # The build folders and the prefix belong to one run at a time.
  varnhold_lock 8 "$varnhold_root/build/.run.lock" "this checkout ($varnhold_root)"
  trap 'varnhold_run_end; exit 130' INT
  trap 'varnhold_run_end; exit 143' TERM
  trap 'varnhold_run_end' EXIT
}

# Starts "$@" in a new process group (its pid is the group's id) and remembers the group, so
# that the end of the run, however it comes, ends the command with everything it started.
# The run's lock descriptors are not handed down.
varnhold_start_group() {
  setsid "$@" 8>&- 9>&- &
  varnhold_last_group=$!
  varnhold_groups+=("$varnhold_last_group")
}

varnhold_end_groups() {
  local g
  for g in "${varnhold_groups[@]}"; do
    kill -TERM -- "-$g" 2>/dev/null || true
  done
  for g in "${varnhold_groups[@]}"; do
    local i
    for i in $(seq 1 50); do kill -0 -- "-$g" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$g" 2>/dev/null || true
  done
  varnhold_groups=()
}

varnhold_start_display() {
  local out
  out=$(mktemp)
  # Xvfb picks a free display number itself and writes it once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out" >/dev/null 2>&1 8>&- 9>&- &
  varnhold_xvfb_pid=$!
  local i n=
  for i in $(seq 1 300); do
    n=$(head -n1 "$out" 2>/dev/null | tr -dc 0-9)
    [ -n "$n" ] && break
    kill -0 "$varnhold_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$out"
  if [ -z "$n" ] || ! kill -0 "$varnhold_xvfb_pid" 2>/dev/null; then
    varnhold_xvfb_pid=
    varnhold_die "no virtual display could be started (Xvfb)"
  fi
  export DISPLAY=:$n
  echo "== virtual display $DISPLAY (Xvfb $varnhold_xvfb_pid)"
}

varnhold_stop_display() {
  if [ -n "$varnhold_xvfb_pid" ]; then
    kill "$varnhold_xvfb_pid" 2>/dev/null || true
    wait "$varnhold_xvfb_pid" 2>/dev/null || true
    varnhold_xvfb_pid=
  fi
}

# The process id of the server that serves the prefix now, if any. Wine keeps the server's folder
# name in the prefix; the server works inside that folder.
varnhold_server_pid_now() {
  local tmpname dir p
  tmpname=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
  dir="/$tmpname/server-$(stat -c '%D' "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")"
  for p in $(pgrep -x wineserver64; pgrep -x wineserver); do
    case "$(readlink "/proc/$p/cwd" 2>/dev/null)" in *"$dir") echo "$p"; return 0 ;; esac
  done
  return 0
}

# Waits until no server serves the prefix; one still there after the bound is left over from a
# run that ended without stopping it (the prefix lock is ours), and is stopped.
varnhold_wait_server_gone() {
  timeout 30 "$varnhold_wineserver" -w >/dev/null 2>&1 && return 0
  echo "== stopping a Wine server left over on $WINEPREFIX"
  "$varnhold_wineserver" -k >/dev/null 2>&1 || true
  timeout 30 "$varnhold_wineserver" -w >/dev/null 2>&1 || varnhold_die "the Wine server on $WINEPREFIX does not end"
}

# Runs a Windows program of the prefix, quietly. The first one after the server starts also
# starts Wine's system processes, which live as long as the server: they get no output of the
# run's (a test whose output they held would never be seen to end) and none of its locks.
varnhold_winecmd() {
  "$varnhold_wine" "$@" </dev/null 2>/dev/null 8>&- 9>&-
}

# A prefix is whole when wine.inf's registry data is in it (the image codecs GDI+ decodes and
# encodes with), the crash dialog is off, and, where 32-bit programs are to run, one starts.
varnhold_prefix_whole() {
  local classes='HKLM\Software\Classes\CLSID'
  local decoders='{7ED96837-96F0-4812-B211-F13C24117ED3}' encoders='{AC757296-3522-4E11-9862-C17BE5A1767E}'
  local png_decoder='{389EA17B-5078-4CDE-B6EF-25C15175C751}' png_encoder='{27949969-876A-41D7-9447-568F6A35A4DC}'
  varnhold_winecmd reg query "$classes\\$decoders\\Instance\\$png_decoder" >/dev/null || { echo "   the PNG decoder is not registered"; return 1; }
  varnhold_winecmd reg query "$classes\\$encoders\\Instance\\$png_encoder" >/dev/null || { echo "   the PNG encoder is not registered"; return 1; }
  varnhold_winecmd reg query 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog | grep -q '0x0' || { echo "   the crash dialog is not turned off"; return 1; }
  if [ -n "${VARNHOLD_RUN_I686:-}" ]; then
    varnhold_winecmd 'C:\windows\syswow64\reg.exe' query 'HKCU\Software\Wine\WineDbg' >/dev/null || { echo "   no 32-bit program starts"; return 1; }
  fi
  return 0
}

varnhold_boot_prefix() {
  echo "== setting up the Wine prefix $WINEPREFIX"
  varnhold_winecmd wineboot -u >/dev/null || { echo "   wineboot failed"; return 1; }
  # A crashing program prints its backtrace and ends, instead of waiting on Wine's crash dialog
  # until someone closes it (a crashed test would look like a hang).
  varnhold_winecmd reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null \
    || { echo "   the crash dialog setting could not be written"; return 1; }
  # The registry is written to disk when the server that did the set-up ends.
  timeout 120 "$varnhold_wineserver" -w >/dev/null 2>&1 || { echo "   the set-up's Wine server does not end"; return 1; }
}

varnhold_start_server() {
  "$varnhold_wineserver" -p 8>&- 9>&- >/dev/null 2>&1 || varnhold_die "the Wine server for $WINEPREFIX could not be started"
  varnhold_server_pid=$(varnhold_server_pid_now)
  [ -n "$varnhold_server_pid" ] || varnhold_die "the Wine server for $WINEPREFIX started but cannot be found"
}

varnhold_stop_server() {
  [ -n "$varnhold_server_pid" ] || return 0
  "$varnhold_wineserver" -k >/dev/null 2>&1 || true
  timeout 30 "$varnhold_wineserver" -w >/dev/null 2>&1 || kill -KILL "$varnhold_server_pid" 2>/dev/null || true
  varnhold_server_pid=
}

varnhold_wine_setup() {
  varnhold_lock 9 "$WINEPREFIX.lock" "the Wine prefix $WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  varnhold_wait_server_gone
  local attempt
  for attempt in 1 2 3; do
    if [ "$attempt" -gt 1 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
      if [ "$attempt" -gt 1 ]; then
        echo "== the Wine prefix is not whole; making it anew"
        varnhold_stop_server
        rm -rf "$WINEPREFIX"
      fi
      varnhold_boot_prefix || continue
    fi
    varnhold_start_server
    varnhold_prefix_whole && break
    [ "$attempt" -lt 3 ] || varnhold_die "the Wine prefix $WINEPREFIX is still not whole after setting it up anew"
  done
  [ -n "$varnhold_server_pid" ] || varnhold_die "the Wine prefix $WINEPREFIX could not be set up"
  echo "== Wine server $varnhold_server_pid on $WINEPREFIX"
}

# Starts the run's desktop keeper (a test build's DesktopKeeper.exe): Wine's desktop program then
# starts from it, with no output of the run's, and stays until the run ends.
varnhold_keep_desktop() { # keeper exe
  local ready
  ready=$(mktemp -u "${TMPDIR:-/tmp}/varnhold-desktop.XXXXXX")
  "$varnhold_wine" "$1" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 8>&- 9>&- &
  local i
  for i in $(seq 1 600); do
    [ -e "$ready" ] && { rm -f "$ready"; return 0; }
    sleep 0.1
  done
  varnhold_die "Wine's desktop did not start ($1)"
}

# The server that ends the run must be the one that started it: a server that went away and was
# replaced cut every program that was talking to it.
varnhold_check_server() {
  [ -n "$varnhold_server_pid" ] || return 0
  local now
  now=$(varnhold_server_pid_now)
  if [ "$now" != "$varnhold_server_pid" ]; then
    echo "error: the run's Wine server ($varnhold_server_pid) went away during the run (now: ${now:-none})" >&2
    return 1
  fi
}

# What a caller has to undo before the server and the display stop.
varnhold_on_end() { :; }

varnhold_run_end() {
  trap - INT TERM EXIT
  varnhold_on_end
  varnhold_end_groups
  varnhold_stop_server
  varnhold_stop_display
}
