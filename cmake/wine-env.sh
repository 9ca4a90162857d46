# Sourced by run.sh, test.sh and the benchmark scripts: a run owns its Wine prefix, its Wine
# server and its virtual display, and gives each back at its end.
#
#   varnhold_run_begin        lock the checkout against a second run (waits, with a message), end
#                             what an earlier run of the checkout that was killed left running, and
#                             claim the prefix: lock it, or stop at once where it is not the run's
#   varnhold_start_display    an Xvfb of the run's own, on a number it chooses itself
#   varnhold_wine_setup       make the prefix whole, start the run's persistent server
#   varnhold_keep_desktop     hold Wine's desktop for the run (a test build's keeper program)
#   varnhold_start_group      start a command in a process group of its own (ended at exit)
#   varnhold_wait_group       wait for such a group's command (the group is then no longer the run's)
#   varnhold_check_server     fail unless the server is still the one the run started
#   varnhold_run_end          end the groups, stop the server, every process of the prefix and the
#                             display (at exit)
#
# The prefix is the checkout's own (build/wineprefix: it goes with the checkout) unless
# VARNHOLD_WINEPREFIX names one on purpose; an inherited WINEPREFIX is ignored, so two checkouts
# never share a server by accident. A prefix the harness made carries a marker file naming its
# checkout and its path. The run uses only a prefix that is its own: the checkout's, or a named one
# (or the folder a build/wineprefix symlink leads to) that is new, empty or marked for this checkout
# and this path. Any other is refused before anything is written to it or ended on it; a folder
# that was empty when claimed is judged again before the set-up and before the run's end.
varnhold_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
# Wine puts its server's folder in the temporary folder, or, where TMPDIR is set but empty, in the
# prefix; the run looks for it in one place, so an empty TMPDIR is no TMPDIR for the whole run.
[ -n "${TMPDIR:-}" ] || unset TMPDIR
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
varnhold_marker=.varnhold-prefix

# One prefix has one spelling: symlinks resolved and no trailing slash, so that its lock, its
# marker, the match in a process's environment and every removal name the same folder. Paths that
# cannot be meant, or that would match more than one folder, are refused before anything is written.
varnhold_canonical_prefix() { # path
  local p=$1 home
  case $p in
    *$'\n'*) echo "error: the Wine prefix's path holds a newline; use a folder whose path has none" >&2; return 1 ;;
    /*) ;;
    *) echo "error: VARNHOLD_WINEPREFIX must be an absolute path (it is '$p')" >&2; return 1 ;;
  esac
  p=$(realpath -m -- "$p") || { echo "error: the path $1 cannot be resolved" >&2; return 1; }
  home=$(realpath -m -- "${HOME:-/}")
  if [ "$p" = / ] || [ "$p" = "$home" ]; then
    echo "error: VARNHOLD_WINEPREFIX names $p itself; name a folder of the prefix's own" >&2
    return 1
  fi
  printf '%s\n' "$p"
}
# The checkout's own prefix: the folder wineprefix in the build folder. The build folder is the
# checkout's wherever it lies (it may be a symlink to a folder on another disk), so it is resolved;
# a link inside it leads to someone else's folder, so build/wineprefix itself is not: where it is a
# symlink, the folder it leads to is a named prefix like any other (see varnhold_prefix_refusal).
varnhold_own_prefix=$(realpath -m -- "$varnhold_root/build")/wineprefix
VARNHOLD_WINEPREFIX=$(varnhold_canonical_prefix "${VARNHOLD_WINEPREFIX:-$varnhold_own_prefix}") || exit 1
export VARNHOLD_WINEPREFIX
export WINEPREFIX=$VARNHOLD_WINEPREFIX

# The 64-bit loader and server by their own names: Debian's `wine` script prefers the 32-bit
# loader whenever wine32 is installed, even where the kernel cannot run 32-bit code, and its
# `wineserver` script makes every server end 0 s after its last program.
varnhold_wine=/usr/lib/wine/wine64
[ -x "$varnhold_wine" ] || varnhold_wine=$(command -v wine64 || command -v wine)
varnhold_wineserver=/usr/lib/wine/wineserver64
[ -x "$varnhold_wineserver" ] || varnhold_wineserver=$(command -v wineserver64 || command -v wineserver)
export WINELOADER=$varnhold_wine
# Wine's programs (its loaders and servers) live in these folders.
varnhold_wine_dirs=("$(dirname "$(readlink -f "$varnhold_wine")")" "$(dirname "$(readlink -f "$varnhold_wineserver")")")

# The bound of a Wine command the harness runs itself: far beyond what it takes on a busy machine.
varnhold_wine_bound=600

# What the run started, each with its start time, so that an earlier run killed before its end
# can be cleaned up after by the next run of the checkout.
varnhold_ledger=$varnhold_root/build/.run-processes
# What the run's Wine server wrote on its standard error.
varnhold_server_log=$varnhold_root/build/.wineserver.log

varnhold_xvfb_pid=
varnhold_xvfb_start=
varnhold_server_started=
varnhold_server_pid=
varnhold_server_start=
# Set once the run holds the prefix's lock and has found the prefix to be its own: only then does
# it start a server there or end processes on it.
varnhold_prefix_own=
varnhold_groups=()
varnhold_group_starts=()
# Set when 32-bit programs were to run but 32-bit Wine does not start: why.
varnhold_wine32_failure=

varnhold_die() {
  echo "error: $*" >&2
  varnhold_server_words
  exit 1
}

# What the server this run started wrote, if anything (it writes only when it fails).
varnhold_server_words() {
  [ -n "$varnhold_server_started" ] && [ -s "$varnhold_server_log" ] || return 0
  sed 's/^/   server: /' "$varnhold_server_log" >&2
}

# A process's start time (clock ticks since boot), empty when there is no such process. With its
# id it names the process for good: ids are reused.
varnhold_start_time() { # pid
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  stat=${stat##*) }
  set -- $stat
  echo "${20}"
}

# True while the process is the one that started at that time.
varnhold_is_process() { # pid, start time
  [ -n "$1" ] && [ -n "$2" ] && [ "$(varnhold_start_time "$1")" = "$2" ]
}

varnhold_note() { # kind, pid, start time
  mkdir -p "${varnhold_ledger%/*}"
  echo "$1 $2 $3" >>"$varnhold_ledger"
}

# Takes an exclusive lock on a file for the rest of the shell's life, on the given descriptor.
# A second holder waits (saying so) up to VARNHOLD_LOCK_WAIT seconds, then the run fails. A lock
# file that its holder removed meanwhile (with the prefix it guarded) is opened anew.
varnhold_lock() { # fd, file, what
  local fd=$1 file=$2 what=$3 waited=
  mkdir -p "$(dirname "$file")"
  while :; do
    eval "exec $fd>>\"\$file\""
    if ! flock -n "$fd"; then
      [ -n "$waited" ] || echo "== $what is in use by another run; waiting for it to end (up to ${VARNHOLD_LOCK_WAIT:-3600} s)"
      waited=1
      flock -w "${VARNHOLD_LOCK_WAIT:-3600}" "$fd" || varnhold_die "$what is still in use by another run; giving up"
    fi
    [ "$(stat -L -c %d:%i "/proc/$BASHPID/fd/$fd" 2>/dev/null)" = "$(stat -c %d:%i "$file" 2>/dev/null)" ] && break
  done
  [ -z "$waited" ] || echo "== $what is free again"
}

varnhold_run_begin() {
  # The build folders and the prefix belong to one run at a time.
  varnhold_lock 8 "$varnhold_root/build/.run.lock" "this checkout ($varnhold_root)"
  trap 'varnhold_run_end 130; exit 130' INT
  trap 'varnhold_run_end 143; exit 143' TERM
  trap 'varnhold_run_end' EXIT
  varnhold_end_leftovers
  varnhold_tell_kept_copies
  varnhold_claim_prefix
}

# Ends a process group while its leader is still the process that started it; true when it did.
varnhold_end_group() { # group id, start time of its leader
  varnhold_is_process "$1" "$2" || return 1
  kill -TERM -- "-$1" 2>/dev/null || return 0
  local i
  for i in $(seq 1 50); do
    kill -0 -- "-$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$1" 2>/dev/null || true
}

# Ends a process while it is still the one that started at that time; true when it did.
varnhold_end_process() { # pid, start time, first signal
  varnhold_is_process "$1" "$2" || return 1
  kill "-${3:-TERM}" "$1" 2>/dev/null || return 0
  local i
  for i in $(seq 1 50); do
    varnhold_is_process "$1" "$2" || return 0
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
}

# An earlier run of this checkout that was killed outright (no trap ran) left its groups, its
# display and its server running; they are ended (the groups first) before this run builds
# anything.
varnhold_end_leftovers() {
  [ -f "$varnhold_ledger" ] || return 0
  local kind pid start
  while read -r kind pid start; do
    case $kind in
      group) varnhold_end_group "$pid" "$start" ;;
      server) varnhold_end_process "$pid" "$start" INT ;;
      *) varnhold_end_process "$pid" "$start" ;;
    esac && echo "== ended the $kind ($pid) that an earlier run of this checkout left running"
  done < <(awk '$1 == "group"' "$varnhold_ledger"; awk '$1 != "group"' "$varnhold_ledger")
  rm -f "$varnhold_ledger"
}

# Starts "$@" in a new process group (its pid is the group's id) and remembers the group, so
# that the end of the run, however it comes, ends the command with everything it started.
# The run's lock descriptors are not handed down.
varnhold_start_group() {
  setsid "$@" 8>&- 9>&- &
  varnhold_last_group=$!
  local start
  start=$(varnhold_start_time "$varnhold_last_group")
  varnhold_groups+=("$varnhold_last_group")
  varnhold_group_starts+=("$start")
  varnhold_note group "$varnhold_last_group" "$start"
}

# Waits for a group's command and forgets the group: once its command is waited for, its id
# may go to another process.
varnhold_wait_group() { # group id
  local rc=0 i
  wait "$1" || rc=$?
  for i in "${!varnhold_groups[@]}"; do
    [ "${varnhold_groups[$i]}" != "$1" ] || unset 'varnhold_groups[i]' 'varnhold_group_starts[i]'
  done
  return $rc
}

varnhold_end_groups() {
  local i
  for i in "${!varnhold_groups[@]}"; do
    varnhold_end_group "${varnhold_groups[$i]}" "${varnhold_group_starts[$i]}" || true
  done
  varnhold_groups=()
  varnhold_group_starts=()
}

varnhold_start_display() {
  local out
  out=$(mktemp)
  # Xvfb picks a free display number itself and writes it once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out" >/dev/null 2>&1 8>&- 9>&- &
  varnhold_xvfb_pid=$!
  varnhold_xvfb_start=$(varnhold_start_time "$varnhold_xvfb_pid")
  varnhold_note xvfb "$varnhold_xvfb_pid" "$varnhold_xvfb_start"
  local i n=
  for i in $(seq 1 300); do
    n=$(head -n1 "$out" 2>/dev/null | tr -dc 0-9)
    [ -n "$n" ] && break
    varnhold_is_process "$varnhold_xvfb_pid" "$varnhold_xvfb_start" || break
    sleep 0.1
  done
  rm -f "$out"
  if [ -z "$n" ] || ! varnhold_is_process "$varnhold_xvfb_pid" "$varnhold_xvfb_start"; then
    varnhold_stop_display
    varnhold_die "no virtual display could be started (Xvfb)"
  fi
  export DISPLAY=:$n
  echo "== virtual display $DISPLAY (Xvfb $varnhold_xvfb_pid)"
}

# Stops the run's Xvfb, while it is still the process the run started.
varnhold_stop_display() {
  [ -n "$varnhold_xvfb_pid" ] || return 0
  varnhold_end_process "$varnhold_xvfb_pid" "$varnhold_xvfb_start" || true
  wait "$varnhold_xvfb_pid" 2>/dev/null || true
  varnhold_xvfb_pid=
}

# The process id of the server that serves the prefix now, if any: the holder of the lock in the
# server's folder. A server takes that lock before it accepts a program and holds it until it
# ends, whatever it is doing meanwhile (it works inside the prefix while it loads or saves the
# registry). Wine keeps the name of the server's parent folder (in the temporary folder) in the
# prefix.
varnhold_server_pid_now() {
  local tmpname
  tmpname=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 0
  varnhold_lock_holder "${TMPDIR:-/tmp}/$tmpname/server-$(stat -c '%D' "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")/lock"
}

# The kernel's table of file locks.
varnhold_lock_table=/proc/locks

# The process that holds a POSIX lock on the file, if any. The lock table names a locked file by
# its inode and a device that need not be the one stat reports (on btrfs it is the file system's,
# not the subvolume's), so the inode picks the holders to look at, and the holder is the one that
# has this very file open. A holder opens and closes other files all the while (a server loading
# the registry): one that closes between the listing of its descriptors and their stat is left out
# of the list, and the list is taken whole before it is matched, whatever stat says of the others.
varnhold_lock_holder() { # file
  local id pid open
  id=$(stat -L -c %d:%i "$1" 2>/dev/null) || return 0
  for pid in $(awk -v ino="${id#*:}" '$2 == "POSIX" { n = split($6, f, ":"); if (f[n] == ino) print $5 }' "$varnhold_lock_table" 2>/dev/null); do
    open=$(stat -L -c %d:%i "/proc/$pid/fd/"* 2>/dev/null) || true
    grep -qxF -- "$id" <<<"$open" && { echo "$pid"; return 0; }
  done
  return 0
}

# Wine's processes (programs and servers) that run on the prefix: Wine hands the prefix down to
# every program it starts.
varnhold_prefix_pids() {
  local exe pid dirs=() d
  for d in "${varnhold_wine_dirs[@]}"; do dirs+=(-lname "$d/*" -o); done
  for exe in $(find /proc/[0-9]*/exe -maxdepth 0 \( "${dirs[@]:0:${#dirs[@]}-1}" \) 2>/dev/null); do
    pid=${exe#/proc/}; pid=${pid%/exe}
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}

# Ends every Wine process still on the prefix (only while the prefix lock is the run's).
varnhold_end_prefix_processes() {
  local pids pid i
  pids=$(varnhold_prefix_pids)
  [ -n "$pids" ] || return 0
  echo "== ending the Wine processes left on $WINEPREFIX:" $pids
  kill -TERM $pids 2>/dev/null || true
  for i in $(seq 1 50); do
    [ -n "$(varnhold_prefix_pids)" ] || return 0
    sleep 0.1
  done
  pids=$(varnhold_prefix_pids)
  [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
}

# Waits until no server serves the prefix; one still there after the bound is left over from a
# run that ended without stopping it (the prefix lock is ours), and is stopped, with every
# program that was left on it.
varnhold_clear_prefix() {
  if ! timeout 30 "$varnhold_wineserver" -w >/dev/null 2>&1; then
    echo "== stopping a Wine server left over on $WINEPREFIX"
    timeout 30 "$varnhold_wineserver" -k >/dev/null 2>&1 || true
    timeout 30 "$varnhold_wineserver" -w >/dev/null 2>&1 || varnhold_die "the Wine server on $WINEPREFIX does not end"
  fi
  varnhold_end_prefix_processes
}

# Runs a Windows program of the prefix, quietly and within a bound. The first one after the
# server starts also starts Wine's system processes, which live as long as the server: they get
# no output of the run's (a test whose output they held would never be seen to end) and none of
# its locks.
varnhold_winecmd() {
  timeout --foreground -k 10 "$varnhold_wine_bound" "$varnhold_wine" "$@" </dev/null 2>/dev/null 8>&- 9>&-
}

# Prints what the prefix lacks and fails, unless wine.inf's registry data is in it (the image
# codecs GDI+ decodes and encodes with) and the crash settings are in place.
varnhold_prefix_whole() {
  local classes='HKLM\Software\Classes\CLSID'
  local decoders='{7ED96837-96F0-4812-B211-F13C24117ED3}' encoders='{AC757296-3522-4E11-9862-C17BE5A1767E}'
  local png_decoder='{389EA17B-5078-4CDE-B6EF-25C15175C751}' png_encoder='{27949969-876A-41D7-9447-568F6A35A4DC}'
  varnhold_winecmd reg query "$classes\\$decoders\\Instance\\$png_decoder" >/dev/null || { echo "the PNG decoder is not registered"; return 1; }
  varnhold_winecmd reg query "$classes\\$encoders\\Instance\\$png_encoder" >/dev/null || { echo "the PNG encoder is not registered"; return 1; }
  # Each answer is taken whole, then matched: a match that ended the pipe early would fail reg.
  local answer view
  answer=$(varnhold_winecmd reg query 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog) || true
  grep -q '0x0' <<<"$answer" || { echo "the crash dialog is not turned off"; return 1; }
  for view in "${varnhold_views[@]}"; do
    answer=$(varnhold_winecmd reg query "$varnhold_aedebug" /v Debugger "$view") || true
    grep -qx " *Debugger *REG_SZ *$varnhold_no_debugger" <<<"${answer//$'\r'/}" \
      || { echo "a crash still starts the debugger (${view#/reg:}-bit programs)"; return 1; }
  done
}

# Where 32-bit programs are to run: prints why one does not start, and fails.
varnhold_wine32_starts() {
  [ -n "${VARNHOLD_RUN_I686:-}" ] || return 0
  local err rc=0
  err=$(mktemp)
  # Its errors go to a file: a pipe that Wine's processes held would never close.
  timeout --foreground -k 10 "$varnhold_wine_bound" "$varnhold_wine" 'C:\windows\syswow64\reg.exe' query 'HKCU\Software\Wine\WineDbg' \
    </dev/null >/dev/null 2>"$err" 8>&- 9>&- || rc=$?
  if [ "$rc" != 0 ]; then
    echo "32-bit Wine does not start here (exit code $rc$(head -c 300 "$err" | tr -s '\n\r' '  ' | sed 's/ *$//; s/^./: &/'))"
  fi
  rm -f "$err"
  return $rc
}

# A crashing program ends at once with the crash's code. Wine would start its debugger on it,
# which by default waits on a dialog until someone closes it (a crashed test would look like a
# hang); and even without the dialog, the debugger holds the crashed program while it attaches
# and reads it. So no debugger is started (a command that does not exist: the crash then ends the
# program), and the dialog is off as well.
# 32-bit programs read the debugger from the registry's 32-bit view, so both views get it.
varnhold_aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
varnhold_no_debugger=false
varnhold_views=(/reg:64 /reg:32)
varnhold_crash_settings() {
  local view
  varnhold_winecmd reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null || return 1
  for view in "${varnhold_views[@]}"; do
    varnhold_winecmd reg add "$varnhold_aedebug" /v Debugger /t REG_SZ /d "$varnhold_no_debugger" /f "$view" >/dev/null || return 1
  done
}

varnhold_boot_prefix() {
  echo "== setting up the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX" && varnhold_marker_text "$WINEPREFIX" >"$WINEPREFIX/$varnhold_marker" \
    || { echo "   the prefix's folder could not be made"; return 1; }
  varnhold_winecmd wineboot -u >/dev/null || { echo "   wineboot failed"; return 1; }
  varnhold_crash_settings || { echo "   the crash settings could not be written"; return 1; }
  # The registry is written to disk when the server that did the set-up ends.
  timeout 120 "$varnhold_wineserver" -w >/dev/null 2>&1 || { echo "   the set-up's Wine server does not end"; return 1; }
}

# Removes a prefix the harness made, once nothing runs on it.
varnhold_remove_prefix() {
  varnhold_prefix_ours "$WINEPREFIX" || varnhold_die "$WINEPREFIX was not made by this checkout's runs; it is not removed"
  varnhold_stop_server
  varnhold_clear_prefix
  rm -rf "$WINEPREFIX"
}

varnhold_start_server() {
  varnhold_server_started=1
  # What the server says (it says nothing unless it fails) is kept for the run's end.
  : >"$varnhold_server_log"
  timeout 60 "$varnhold_wineserver" -p 8>&- 9>&- >/dev/null 2>>"$varnhold_server_log" \
    || varnhold_die "the Wine server for $WINEPREFIX could not be started"
  varnhold_server_pid=$(varnhold_server_pid_now)
  [ -n "$varnhold_server_pid" ] || varnhold_die "the Wine server for $WINEPREFIX started but cannot be found"
  varnhold_server_start=$(varnhold_start_time "$varnhold_server_pid")
  varnhold_note server "$varnhold_server_pid" "$varnhold_server_start"
}

# Stops the server the run started, found or not.
varnhold_stop_server() {
  [ -n "$varnhold_server_started" ] || return 0
  timeout 30 "$varnhold_wineserver" -k >/dev/null 2>&1 || true
  timeout 30 "$varnhold_wineserver" -w >/dev/null 2>&1 \
    || varnhold_end_process "$varnhold_server_pid" "$varnhold_server_start" KILL || true
  varnhold_server_started=
  varnhold_server_pid=
}

# The marker names the checkout and the prefix's own path.
varnhold_marker_text() { printf '%s\n%s\n' "$varnhold_root" "$1"; }

# True when the harness made the prefix for this checkout, here: its marker names this checkout
# and this path. A copy of a prefix (its marker names the checkout and the place it was copied
# from) is not the run's.
varnhold_prefix_ours() { # prefix
  [ -f "$1/$varnhold_marker" ] && [ "$(cat "$1/$varnhold_marker" 2>/dev/null)" = "$(varnhold_marker_text "$1")" ]
}

# The run's prefix (see varnhold_claim_prefix) is made whole, anew if need be.
# A named folder that was empty when the run claimed it may have been given files since (the build
# and the removal of an old cached prefix take minutes): it is judged again right before the
# set-up's first step, which may end a server on it and already writes there (Wine's server notes
# in the prefix where it lives). From then on the folder is the run's work.
varnhold_setup_own_prefix() {
  varnhold_hold_prefix
  varnhold_clear_prefix
  local attempt booted=0 lacks
  for attempt in 1 2 3; do
    if [ "$attempt" -gt 1 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
      if varnhold_prefix_ours "$WINEPREFIX"; then
        echo "== making the Wine prefix anew"
        varnhold_remove_prefix
      fi
      booted=1
      varnhold_boot_prefix || continue
    fi
    varnhold_start_server
    # A prefix made before a setting was added to them gets it here.
    [ $booted = 1 ] || varnhold_crash_settings || true
    if lacks=$(varnhold_prefix_whole); then
      varnhold_wine32_failure=$(varnhold_wine32_starts) && return 0
      # A prefix made before 32-bit Wine was installed lacks its 32-bit part.
      [ $booted = 0 ] || return 0
      lacks=$varnhold_wine32_failure
      varnhold_wine32_failure=
    fi
    echo "   $lacks"
  done
  varnhold_die "the Wine prefix $WINEPREFIX is still not whole after setting it up anew"
}

# Why the prefix is not the run's; nothing when it is. One rule, judged on every road into the
# prefix: when the run claims it, right before the set-up ends or writes anything there, and right
# before the run's end ends anything on it. Its path must still lead to the folder the run named
# (a symlink put on the way leads to someone else's). The checkout's own prefix then is the run's:
# the build folder is the checkout's. Any other (named on purpose, or where build/wineprefix is a
# symlink) is the run's when it is new or empty (the run makes it) or when its marker names this
# checkout and this path; anything else may hold someone's settings and programs, or be another
# checkout's or a copy of one.
varnhold_prefix_refusal() {
  local now entries checkout place
  now=$(realpath -m -- "$WINEPREFIX" 2>/dev/null) || now=
  if [ "$now" != "$WINEPREFIX" ]; then
    echo "its path no longer leads to that folder but to ${now:-a path that cannot be resolved} (a symlink was put on the way)"
    return 0
  elif [ -L "$WINEPREFIX" ]; then
    echo "it is a symlink that leads to no folder (a loop)"
    return 0
  fi
  [ "$WINEPREFIX" != "$varnhold_own_prefix" ] && [ -e "$WINEPREFIX" ] && ! varnhold_prefix_ours "$WINEPREFIX" || return 0
  if [ ! -d "$WINEPREFIX" ]; then
    echo "it is not a folder"
  elif ! entries=$(ls -A -- "$WINEPREFIX" 2>/dev/null); then
    echo "what it holds cannot be read"
  elif [ -z "$entries" ]; then
    return 0
  elif [ -f "$WINEPREFIX/$varnhold_marker" ]; then
    checkout=$(sed -n 1p "$WINEPREFIX/$varnhold_marker" 2>/dev/null)
    place=$(sed -n 2p "$WINEPREFIX/$varnhold_marker" 2>/dev/null)
    echo "its marker ($varnhold_marker) names the checkout ${checkout:-(none)} and the place ${place:-(none)}, not this checkout and this place (another checkout's prefix, or a copy of one)"
  else
    echo "it holds files and no marker of a prefix the runs made ($varnhold_marker): someone's own Wine prefix, or a folder of other files"
  fi
}

# Stops the run, before it writes or ends anything, unless the prefix is still the run's.
varnhold_hold_prefix() {
  local why
  why=$(varnhold_prefix_refusal)
  [ -n "$why" ] || return 0
  varnhold_prefix_own=
  varnhold_refuse_prefix "$why"
}

# The lock of a prefix lies outside it, in the machine's lock folder, named after the prefix's one
# spelling: a refused run writes nothing in or beside someone's prefix.
varnhold_prefix_lock_file() {
  local dir=/run/lock
  [ -d "$dir" ] && [ -w "$dir" ] || dir=/tmp
  printf '%s/varnhold-prefix-%s.lock\n' "$dir" "$(printf %s "$WINEPREFIX" | md5sum | cut -c1-16)"
}

# Locks the prefix for the rest of the run and judges it; a prefix that is not the run's stops the
# run at once, before anything is written to it, any server is started on it or any process on it
# is ended. A prefix that plainly is not the run's is refused without waiting; one that may be is
# judged again once the lock is the run's (another run may have been making it meanwhile).
varnhold_claim_prefix() {
  local was
  varnhold_hold_prefix
  varnhold_lock 9 "$(varnhold_prefix_lock_file)" "the Wine prefix $WINEPREFIX"
  varnhold_hold_prefix
  # The checkout's own prefix whose marker names another place or none: moved or copied with its
  # checkout, or made by a Wine program started by hand on it. It is this checkout's now. A named
  # one is never marked here: the set-up marks the new or empty folder it makes into a prefix.
  if [ "$WINEPREFIX" = "$varnhold_own_prefix" ] && [ -d "$WINEPREFIX" ] && [ -n "$(ls -A -- "$WINEPREFIX")" ] \
     && ! varnhold_prefix_ours "$WINEPREFIX"; then
    was=$(paste -s -d ' ' 2>/dev/null <"$WINEPREFIX/$varnhold_marker") && was="a marker naming $was" || was="no marker"
    echo "== marking $WINEPREFIX as this checkout's prefix: it lies in the checkout's build folder (it had $was)"
    varnhold_marker_text "$WINEPREFIX" >"$WINEPREFIX/$varnhold_marker" || varnhold_die "the marker of $WINEPREFIX could not be written"
  fi
  varnhold_prefix_own=1
}

varnhold_refuse_prefix() { # why
  local advice="Leave VARNHOLD_WINEPREFIX unset to use this checkout's own prefix ($varnhold_own_prefix), or set it to a new or empty folder."
  # The run was led there by a symlink in the build folder: the advice is about that link.
  if [ -L "$varnhold_own_prefix" ] && [ "$(realpath -m -- "$varnhold_own_prefix")" = "$WINEPREFIX" ]; then
    advice="The checkout's $varnhold_own_prefix is a symlink that leads there: remove it (the run then makes the checkout's own prefix in its place), or let it lead to a new or empty folder."
  fi
  varnhold_die "the Wine prefix $WINEPREFIX is not this run's: $1. The run leaves it as it is and ends nothing on it. $advice"
}

# The Unix path of the program's own folder in the prefix (%LOCALAPPDATA%\Varnhold).
varnhold_program_folder() {
  local appdata folder
  appdata=$(varnhold_winecmd cmd /c echo %LOCALAPPDATA% | tr -d '\r') && [ -n "$appdata" ] || return 1
  folder=$(varnhold_winecmd winepath -u "$appdata\\Varnhold") && [ -n "$folder" ] || return 1
  realpath -m -- "$folder"
}

# Runs of earlier versions of the harness used prefixes they had not made, and kept a copy of what
# they changed there in build/.prefix-keep; one killed before its end left its copy: someone's
# earlier crash settings and the program's folder. Nothing puts it back or removes it now; each run
# says where it lies and what it holds, until it is gone.
varnhold_tell_kept_copies() {
  local kept=$varnhold_root/build/.prefix-keep copy
  [ -d "$kept" ] || return 0
  echo "== $kept holds what a run killed before its end kept of a Wine prefix it had not made, as it was before that run changed it; runs no longer use such prefixes, and nothing puts this back or removes it: put back what you need, then remove the folder"
  for copy in "$kept"/*/; do
    [ -d "$copy" ] || continue
    echo "   ${copy%/}$([ -f "$copy/kept" ] || echo " (not whole: the run was killed while it made the copy)"):"
    [ ! -f "$copy/0.reg" ] || echo "     0.reg: HKCU\Software\Wine\WineDbg (wine reg import 0.reg)"
    [ ! -f "$copy/1.reg" ] || echo "     1.reg: $varnhold_aedebug, 64-bit view (wine reg import 1.reg /reg:64)"
    [ ! -f "$copy/2.reg" ] || echo "     2.reg: $varnhold_aedebug, 32-bit view (wine reg import 2.reg /reg:32)"
    [ ! -f "$copy/folder-path" ] || echo "     folder: the program's folder $(cat "$copy/folder-path")$([ -e "$copy/folder" ] || echo ", which was not there")"
  done
}

# The checkout's prefix from before prefixes lived in the checkout (under the cache folder) is
# removed, once nothing runs on it; prefixes of other checkouts there are left to their own runs.
# That prefix was named, and its marker written, after the checkout's path as the scripts were
# reached (symlinks not resolved).
varnhold_remove_cached_prefix() {
  local logical prefix
  logical=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  prefix=${XDG_CACHE_HOME:-$HOME/.cache}/varnhold/wine64-$(printf %s "$logical" | md5sum | cut -c1-10)
  [ -d "$prefix" ] && [ "$(cat "$prefix/$varnhold_marker" 2>/dev/null)" = "$logical" ] || return 0
  (
    exec 7>>"$prefix.lock"
    flock -n 7 || exit 0
    WINEPREFIX=$prefix
    echo "== removing this checkout's earlier Wine prefix $prefix (prefixes now live in the checkout's build folder)"
    varnhold_clear_prefix && rm -rf -- "$prefix" && rm -f -- "$prefix.lock"
  ) 8>&- 9>&- || echo "== the Wine prefix $prefix could not be removed"
}

varnhold_wine_setup() {
  [ -n "$varnhold_prefix_own" ] || varnhold_die "the Wine prefix was not claimed (varnhold_run_begin)"
  varnhold_remove_cached_prefix
  varnhold_setup_own_prefix
  if [ -n "$varnhold_wine32_failure" ]; then
    echo "== $varnhold_wine32_failure"
    unset VARNHOLD_RUN_I686
  fi
  echo "== Wine server $varnhold_server_pid on $WINEPREFIX"
}

# Starts the run's desktop keeper (a test build's DesktopKeeper.exe): Wine's desktop program then
# starts from it, with no output of the run's, and stays until the run ends.
varnhold_keep_desktop() { # keeper exe
  local ready keeper rc=0
  ready=$(mktemp -u "${TMPDIR:-/tmp}/varnhold-desktop.XXXXXX")
  "$varnhold_wine" "$1" "Z:${ready//\//\\}" </dev/null >/dev/null 2>&1 8>&- 9>&- &
  keeper=$!
  local i
  for i in $(seq 1 600); do
    [ -e "$ready" ] && { rm -f "$ready"; return 0; }
    if ! kill -0 "$keeper" 2>/dev/null; then
      wait "$keeper" || rc=$?
      [ -e "$ready" ] && { rm -f "$ready"; return 0; }
      varnhold_die "Wine's desktop did not start: its keeper ended at once (exit code $rc; $1)"
    fi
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
    varnhold_server_words
    return 1
  fi
}

# What a caller has to undo before the server and the display stop.
varnhold_on_end() { :; }
# What a caller prints once everything the run started has stopped: the run's last lines. It gets
# the run's exit code.
varnhold_after_end() { :; }

varnhold_run_end() { # exit code (at exit: the shell's)
  local code=${1:-$?}
  trap - INT TERM EXIT
  varnhold_on_end
  varnhold_end_groups
  varnhold_stop_server
  # Whatever the result, no process of the run's prefix outlives the run; but a named folder that
  # was still empty when the run stopped short of its set-up may since hold someone's prefix.
  if [ -n "$varnhold_prefix_own" ]; then
    local why
    why=$(varnhold_prefix_refusal)
    if [ -z "$why" ]; then
      varnhold_end_prefix_processes
    else
      echo "== leaving the Wine processes on $WINEPREFIX alone: it is no longer this run's: $why" >&2
    fi
  fi
  varnhold_stop_display
  rm -f "$varnhold_ledger"
  varnhold_after_end "$code"
  [ "$code" = 0 ] || exit "$code"
}
