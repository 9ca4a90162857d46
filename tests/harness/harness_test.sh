#!/usr/bin/env bash
# The run harness's rules (cmake/wine-env.sh), tried on a scratch checkout of it: which Wine prefix
# a run takes as its own and what it leaves alone, what an earlier run killed outright left
# running, and how the server of a prefix is found. It runs beside a real run of the harness, so
# everything it makes lies in its scratch folder, and Wine's programs are played by copies of
# sleep in a folder of its own (the harness ends only programs of Wine's folders).
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnhold-harness.XXXXXX")
scratch=$(cd "$scratch" && pwd -P)
failures=0
stand_ins=()
lock_files=()
cleanup() {
  [ ${#stand_ins[@]} = 0 ] || { kill -KILL "${stand_ins[@]}"; wait; } 2>/dev/null
  rm -f "${lock_files[@]}"
  rm -rf "$scratch"
}
trap cleanup EXIT
check() { # what, condition...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

checkout=$scratch/checkout
mkdir -p "$checkout/cmake" "$scratch/wine" "$scratch/prefixes"
cp "$source_dir/cmake/wine-env.sh" "$checkout/cmake/"
cp "$(command -v sleep)" "$scratch/wine/stand-in"
cp "$(command -v sleep)" "$scratch/plain-sleep"
# The scratch harness's helpers, for the test's own use.
VARNHOLD_WINEPREFIX=$scratch/unused source "$checkout/cmake/wine-env.sh"

# Starts a program that stands in for one of Wine's, or a plain one; its id in $started, once the
# process is that program (until then it is env or setsid, with neither the program's file nor its
# environment, and the harness would rightly not take it for Wine's). It heeds SIGINT, as the
# server does (a background command of a script would ignore it).
start_stand_in() { # program, environment...
  local program=$1 i; shift
  env --default-signal=INT "$@" setsid "$program" 600 </dev/null >/dev/null 2>&1 &
  started=$!
  stand_ins+=("$started")
  for i in $(seq 1 600); do
    [ "$(readlink "/proc/$started/exe" 2>/dev/null)" != "$program" ] || return 0
    sleep 0.1
  done
  echo "FAILED: the stand-in $program did not start"
  failures=$((failures + 1))
}
alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }
gone() { ! alive "$1"; }
# Everything of a folder (or file): names, sizes, times, modes and contents.
snapshot() { # path
  [ -e "$1" ] || { echo absent; return; }
  find "$1" -exec stat -c '%n %s %Y %a %F' {} + | sort
  find "$1" -type f -exec md5sum {} + | sort
}

# A run of the scratch harness: its beginning, then its end. Prints what it said; its exit code
# is the run's. With no prefix the run takes the checkout's own.
run_harness() { # [prefix]
  local set=(env -u VARNHOLD_WINEPREFIX)
  [ $# = 0 ] || set=(env "VARNHOLD_WINEPREFIX=$1")
  "${set[@]}" bash -c '
    set -euo pipefail
    source "$1"
    varnhold_wine_dirs=("$2")
    varnhold_run_begin
    echo "claimed $WINEPREFIX"' run "$checkout/cmake/wine-env.sh" "$scratch/wine" 2>&1
}

# Which named prefixes are the run's. Each row: name, what the folder holds, the run's answer.
rows=(
  "new         absent          claimed"
  "empty       empty           claimed"
  "marked      marked-here     claimed"
  "copied      marked-there    refused"
  "another     other-checkout  refused"
  "persons     wine-prefix     refused"
  "file        file            refused"
)
make_folder() { # path, kind
  case $2 in
    absent) ;;
    empty) mkdir -p "$1" ;;
    marked-here) mkdir -p "$1" && printf '%s\n%s\n' "$checkout" "$1" >"$1/.varnhold-prefix" && : >"$1/system.reg" ;;
    marked-there) mkdir -p "$1" && printf '%s\n%s\n' "$checkout" "$scratch/elsewhere" >"$1/.varnhold-prefix" && : >"$1/system.reg" ;;
    other-checkout) mkdir -p "$1" && printf '%s\n%s\n' "$scratch/other-checkout" "$1" >"$1/.varnhold-prefix" && : >"$1/system.reg" ;;
    wine-prefix) mkdir -p "$1/drive_c/users" && echo 'WINE REGISTRY Version 2' >"$1/user.reg" && : >"$1/system.reg" \
                   && mkdir -p "$1/drive_c/users/me/AppData/Local/Varnhold" && printf '[Config]\r\nLang = 0\r\n' >"$1/drive_c/users/me/AppData/Local/Varnhold/config.ini" ;;
    file) echo 'not a folder' >"$1" ;;
  esac
}
for row in "${rows[@]}"; do
  read -r name kind answer <<<"$row"
  prefix=$scratch/prefixes/$name
  make_folder "$prefix" "$kind"
  lock_files+=("$(WINEPREFIX=$prefix varnhold_prefix_lock_file)")
  before=$(snapshot "$prefix")
  beside=$(ls -A "$scratch/prefixes")
  start_stand_in "$scratch/wine/stand-in" "WINEPREFIX=$prefix"
  program=$started
  # A second spelling of the same folder is the same prefix.
  out=$(run_harness "$scratch/prefixes/./$name/"); rc=$?
  if [ "$answer" = claimed ]; then
    check "$name: the run takes it as its own" [ "$rc" = 0 ]
    check "$name: the run names it by its one spelling" grep -qxF "claimed $prefix" <<<"$out"
    check "$name: its end ended the programs on its prefix" gone "$program"
  else
    check "$name: the run is refused" [ "$rc" != 0 ]
    check "$name: the refusal names the prefix" grep -qF "the Wine prefix $prefix is not this run's" <<<"$out"
    check "$name: the refusal says what to do" grep -qF "Leave VARNHOLD_WINEPREFIX unset" <<<"$out"
    check "$name: every file of it as before" [ "$before" = "$(snapshot "$prefix")" ]
    check "$name: nothing written beside it" [ "$beside" = "$(ls -A "$scratch/prefixes")" ]
    check "$name: the program on it still runs" alive "$program"
  fi
  [ "$rc" = 0 ] || [ "$answer" = refused ] || echo "$out"
done

# The checkout's own prefix is the run's whatever its marker names: the checkout was moved.
own=$checkout/build/wineprefix
make_folder "$own" marked-there
: >"$own/user.reg"
lock_files+=("$(WINEPREFIX=$own varnhold_prefix_lock_file)")
out=$(run_harness); rc=$?
check "own prefix marked elsewhere: the run takes it" [ "$rc" = 0 ]
check "own prefix marked elsewhere: marked anew for this checkout and place" \
  [ "$(cat "$own/.varnhold-prefix")" = "$(printf '%s\n%s' "$checkout" "$own")" ]
check "own prefix marked elsewhere: used as it is" [ -f "$own/user.reg" ]

# A copy an earlier version of the harness kept of someone's settings is told of, and stays.
keep=$checkout/build/.prefix-keep/0123456789abcdef
mkdir -p "$keep/folder"
: >"$keep/0.reg"; : >"$keep/kept"; echo "$scratch/persons/drive_c/users/me/AppData/Local/Varnhold" >"$keep/folder-path"
out=$(run_harness); rc=$?
check "kept copy: told where it lies" grep -qF "$keep" <<<"$out"
check "kept copy: told what it holds" grep -qF "$scratch/persons/drive_c/users/me/AppData/Local/Varnhold" <<<"$out"
check "kept copy: left in place" [ -f "$keep/0.reg" ] && [ -d "$keep/folder" ]
rm -rf "$checkout/build/.prefix-keep"

# What a run killed outright left running is ended by the next run, wherever it was killed: before
# it started any group (its record lists only the display and the server) or after.
for record in "xvfb server" "group xvfb server"; do
  ledger=$checkout/build/.run-processes
  : >"$ledger"
  left=()
  for kind in $record; do
    start_stand_in "$scratch/plain-sleep"
    left+=("$started")
    echo "$kind $started $(varnhold_start_time "$started")" >>"$ledger"
  done
  out=$(run_harness); rc=$?
  for pid in "${left[@]}"; do
    check "record '$record': the next run ended process $pid" gone "$pid"
    wait "$pid" 2>/dev/null
  done
done

# The server of a prefix is the holder of the lock in its folder under the temporary folder; a
# process holding a lock of another file is not it.
fake=$scratch/prefixes/served
mkdir -p "$fake" "$scratch/tmp/wine-test"
echo wine-test >"$fake/wineserver"
server_dir=$scratch/tmp/wine-test/server-$(stat -c %D "$fake")-$(printf %x "$(stat -c %i "$fake")")
mkdir -p "$server_dir"
# Holds a POSIX lock on the file, as Wine's server holds its own; its id in $started once it does.
start_holder() { # file
  local ready=$scratch/ready.$RANDOM i
  python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "a"); fcntl.lockf(f, fcntl.LOCK_EX)
open(sys.argv[2], "w").close(); time.sleep(600)' "$1" "$ready" </dev/null >/dev/null 2>&1 &
  started=$!
  stand_ins+=("$started")
  for i in $(seq 1 600); do [ -e "$ready" ] || ! alive "$started" && break; sleep 0.1; done
}
start_holder "$scratch/tmp/decoy"
found=$(WINEPREFIX=$fake TMPDIR=$scratch/tmp varnhold_server_pid_now)
check "no server: none found (a lock on another file is not the server's)" [ -z "$found" ]
start_holder "$server_dir/lock"
server=$started
found=$(WINEPREFIX=$fake TMPDIR=$scratch/tmp varnhold_server_pid_now)
check "the lock's holder is the server ($server, found: ${found:-none})" [ "$found" = "$server" ]

echo "$failures failed"
[ "$failures" = 0 ]
