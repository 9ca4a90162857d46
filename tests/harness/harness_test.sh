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
# Every process the test started, as "pid start-time": an id alone may name another process once
# the test's has ended.
stand_ins=()
lock_files=()
# True while the process is the one the test started at that time (the harness's own rule, below),
# and has not ended.
running() { # pid, start time
  varnhold_is_process "$1" "$2" && [[ $(ps -o stat= -p "$1") != Z* ]]
}
# Ends a process of the test's while it is still that process; no signal reaches one that is gone.
end_stand_in() { # pid, start time
  ! running "$1" "$2" || kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
cleanup() {
  local entry
  for entry in "${stand_ins[@]}"; do end_stand_in $entry; done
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

# Notes a process the test started: its id in $started, its start time in $started_at.
note_started() { # pid
  started=$1
  started_at=$(varnhold_start_time "$started")
  stand_ins+=("$started $started_at")
}

# Starts a program that stands in for one of Wine's, or a plain one; noted once the process is that
# program (until then it is env or setsid, with neither the program's file nor its environment, and
# the harness would rightly not take it for Wine's). It heeds SIGINT, as the server does (a
# background command of a script would ignore it).
start_stand_in() { # program, environment...
  local program=$1 pid i; shift
  env --default-signal=INT "$@" setsid "$program" 600 </dev/null >/dev/null 2>&1 &
  pid=$!
  for i in $(seq 1 600); do
    if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ]; then note_started "$pid"; return 0; fi
    sleep 0.1
  done
  note_started "$pid"
  echo "FAILED: the stand-in $program did not start"
  failures=$((failures + 1))
}
gone() { ! running "$@"; }
# Everything of a folder (or file): names, sizes, times, modes and contents.
snapshot() { # path
  [ -e "$1" ] || { echo absent; return; }
  find "$1" -exec stat -c '%n %s %Y %a %F' {} + | sort
  find "$1" -type f -exec md5sum {} + | sort
}

# Wine's loader and server, as the scratch runs see them: a recorder that notes each call (the
# prefix it was made on and its arguments) and, as Wine does on every call, writes the name of its
# server's folder into the prefix where that folder is there. Nothing else: a run that goes on to
# its set-up fails at the server lookup, and the calls tell how far it went. Where the test asks,
# its first call also fills a folder with a copy of someone's prefix, as a person might while the
# run waits for that call.
wine_calls=$scratch/wine-calls
fill_on_call=$scratch/fill-on-call
printf '%s\n' '#!/bin/sh' \
  "echo \"\$WINEPREFIX \$0 \$*\" >>'$wine_calls'" \
  "[ ! -d \"\$WINEPREFIX\" ] || echo wine-recorded >\"\$WINEPREFIX/wineserver\"" \
  "if [ -f '$fill_on_call' ]; then read -r from to <'$fill_on_call'; rm -f '$fill_on_call'; cp -a \"\$from/.\" \"\$to/\"; fi" \
  >"$scratch/recorder"
chmod +x "$scratch/recorder"

# A run of the scratch harness: its beginning, then what the caller asks of it after the claim,
# then its end. Prints what it said; its exit code is the run's. With no prefix (or an empty one)
# the run takes the checkout's own. It runs from the folder of the named prefixes, where a relative
# name would find its folder, with a cache folder of the test's own.
run_harness() { # [prefix [commands after the claim]]
  local set=(env -u VARNHOLD_WINEPREFIX)
  [ -z "${1:-}" ] || set=(env "VARNHOLD_WINEPREFIX=$1")
  (cd "$scratch/prefixes" && "${set[@]}" XDG_CACHE_HOME="$scratch/cache" bash -c '
    set -euo pipefail
    source "$1"
    varnhold_wine_dirs=("$2")
    varnhold_wine=$3 varnhold_wineserver=$3
    varnhold_run_begin
    echo "claimed $WINEPREFIX"
    eval "$4"' run "$checkout/cmake/wine-env.sh" "$scratch/wine" "$scratch/recorder" "${2:-}" 2>&1)
}

# Makes a folder of a kind; $canonical is then the prefix's one spelling.
make_folder() { # path, kind
  canonical=$1
  case $2 in
    absent) ;;
    empty) mkdir -p "$1" ;;
    marked-here) mkdir -p "$1" && printf '%s\n%s\n' "$checkout" "$1" >"$1/.varnhold-prefix" && : >"$1/system.reg" ;;
    marked-there) mkdir -p "$1" && printf '%s\n%s\n' "$checkout" "$scratch/elsewhere" >"$1/.varnhold-prefix" && : >"$1/system.reg" ;;
    other-checkout) mkdir -p "$1" && printf '%s\n%s\n' "$scratch/other-checkout" "$1" >"$1/.varnhold-prefix" && : >"$1/system.reg" ;;
    wine-prefix) mkdir -p "$1/drive_c/users" && echo 'WINE REGISTRY Version 2' >"$1/user.reg" && : >"$1/system.reg" \
                   && mkdir -p "$1/drive_c/users/me/AppData/Local/Varnhold" && printf '[Config]\r\nLang = 0\r\n' >"$1/drive_c/users/me/AppData/Local/Varnhold/config.ini" ;;
    link-to-wine-prefix) make_folder "$scratch/someone/wineprefix" wine-prefix && ln -s "$canonical" "$1" ;;
    file) echo 'not a folder' >"$1" ;;
  esac
}

# Someone's prefix, as a folder that was empty when a run claimed it may hold by the time the run
# sets up or ends.
persons_prefix=$scratch/someone/copied-in
make_folder "$persons_prefix" wine-prefix
# Someone's prefix that the checkout's build/wineprefix is made a link to after a run claimed it.
relinked=$scratch/someone/relinked
make_folder "$relinked" wine-prefix
# The checkout's prefix from before prefixes lived in the checkout: the set-up removes it, and
# first waits for Wine's server there to end.
cached_prefix=$scratch/cache/varnhold/wine64-$(printf %s "$checkout" | md5sum | cut -c1-10)

# Which prefixes are the run's, on each road into one. Each row: the name, what the folder holds,
# how the run comes to it, what happens after the claim, the run's answer.
#   dotted      VARNHOLD_WINEPREFIX names it by a second spelling of its absolute path, …/./name/
#   relative    VARNHOLD_WINEPREFIX names it by its bare name
#   build-link  nothing is named, and the checkout's build/wineprefix is a symlink to it
#   own         nothing is named: it is the checkout's build/wineprefix
#   -           nothing after the claim
#   setup       a copy of someone's prefix is put into the folder, then the run's set-up
#   stop        a copy of someone's prefix is put into the folder, then the run stops short of its
#               set-up (a build that failed)
#   wait        the run's set-up, and a copy of someone's prefix is put into the folder while the
#               set-up waits to remove the checkout's old cached prefix
#   relink      the folder is replaced by a symlink to someone's prefix, then the run's set-up
#   boot        the run's set-up
#   claimed     the run takes it, and its end ends the programs on it
#   made        the run's set-up ends the programs on it, marks it as this checkout's and boots
#               a prefix there
#   refused     the run stops, saying why, having written nothing to it, run no Wine on it and
#               ended nothing on it
#   left        as refused, at the run's end: it ends nothing on it
rows=(
  "new          absent               dotted      -      claimed"
  "empty        empty                dotted      -      claimed"
  "marked       marked-here          dotted      -      claimed"
  "copied       marked-there         dotted      -      refused"
  "another      other-checkout       dotted      -      refused"
  "persons      wine-prefix          dotted      -      refused"
  "linked       link-to-wine-prefix  dotted      -      refused"
  "file         file                 dotted      -      refused"
  "relative     empty                relative    -      refused"
  "made         empty                dotted      boot   made"
  "link-new     absent               build-link  -      claimed"
  "link-empty   empty                build-link  -      claimed"
  "link-marked  marked-here          build-link  -      claimed"
  "link-made    empty                build-link  boot   made"
  "link-persons wine-prefix          build-link  -      refused"
  "link-copied  marked-there         build-link  -      refused"
  "filled       empty                dotted      setup  refused"
  "link-filled  empty                build-link  setup  refused"
  "filled-stop  empty                dotted      stop   left"
  "filled-wait  empty                dotted      wait   refused"
  "own-relinked empty                own         relink refused"
)
link=$checkout/build/wineprefix
# What a row's run must leave as it finds it: the folder (or what it was replaced by).
held() {
  case $after in
    -) snapshot "$prefix"; snapshot "$canonical" ;;
    relink) snapshot "$relinked" ;;
    *) snapshot "$canonical" ;;
  esac
}
for row in "${rows[@]}"; do
  read -r name kind road after answer <<<"$row"
  prefix=$scratch/prefixes/$name
  rm -rf "$link" "$wine_calls" "$fill_on_call"
  [ "$road" != own ] || prefix=$link
  make_folder "$prefix" "$kind"
  lock=$(WINEPREFIX=$canonical varnhold_prefix_lock_file)
  lock_files+=("$lock")
  given=$scratch/prefixes/./$name/
  case $road in
    relative) given=$name ;;
    own) given= ;;
    build-link) given=; mkdir -p "$checkout/build" && ln -s "$prefix" "$link" ;;
  esac
  commands=
  case $after in
    setup) commands="cp -a '$persons_prefix/.' '$canonical/'; varnhold_wine_setup" ;;
    stop) commands="cp -a '$persons_prefix/.' '$canonical/'; false" ;;
    relink) commands="rm -rf '$link'; ln -s '$relinked' '$link'; varnhold_wine_setup" ;;
    boot) commands=varnhold_wine_setup ;;
    wait) mkdir -p "$cached_prefix" && echo "$checkout" >"$cached_prefix/.varnhold-prefix"
          echo "$persons_prefix $canonical" >"$fill_on_call"
          commands=varnhold_wine_setup ;;
  esac
  case $after in
    -|relink) expected=$(held) ;;
    *) expected=$(snapshot "$persons_prefix" | sed "s|$persons_prefix|$canonical|" | sort) ;;
  esac
  links=$(readlink "$link")
  [ "$after" != relink ] || links=$relinked
  beside=$(ls -A "$scratch/prefixes")
  start_stand_in "$scratch/wine/stand-in" "WINEPREFIX=$canonical"
  program=("$started" "$started_at")
  failed_before=$failures
  out=$(run_harness "$given" "$commands"); rc=$?
  if [ "$answer" = claimed ]; then
    check "$name: the run takes it as its own" [ "$rc" = 0 ]
    check "$name: the run names it by its one spelling" grep -qxF "claimed $canonical" <<<"$out"
    check "$name: its end ended the programs on its prefix" gone "${program[@]}"
  elif [ "$answer" = made ]; then
    check "$name: marked for this checkout and its path" [ "$(cat "$canonical/.varnhold-prefix" 2>/dev/null)" = "$(printf '%s\n%s' "$checkout" "$canonical")" ]
    check "$name: a prefix booted there" grep -qxF "$canonical $scratch/recorder wineboot -u" "$wine_calls"
    check "$name: the programs on its prefix were ended" gone "${program[@]}"
  else
    case $road/$answer in
      relative/*) says=("VARNHOLD_WINEPREFIX must be an absolute path (it is '$name')") ;;
      own/*) says=("the Wine prefix $canonical is not this run's: its path no longer leads to that folder but to $relinked") ;;
      */left) says=("leaving the Wine processes on $canonical alone: it is no longer this run's") ;;
      build-link/*) says=("the Wine prefix $canonical is not this run's" "The checkout's $link is a symlink that leads there") ;;
      *) says=("the Wine prefix $canonical is not this run's" "Leave VARNHOLD_WINEPREFIX unset") ;;
    esac
    check "$name: the run stops" [ "$rc" != 0 ]
    for words in "${says[@]}"; do check "$name: the run says: $words" grep -qF "$words" <<<"$out"; done
    check "$name: every file of it as the run found it" [ "$expected" = "$(held)" ]
    [ "$after" != - ] || check "$name: no lock taken on it" [ ! -e "$lock" ]
    check "$name: nothing written beside it" [ "$beside" = "$(ls -A "$scratch/prefixes")" ]
    check "$name: the build folder's link as it was" [ "$links" = "$(readlink "$link")" ]
    calls=$(cat "$wine_calls" 2>/dev/null) || true
    check "$name: no Wine command run on it" [ -z "$(grep -F "$canonical " <<<"$calls")" ]
    check "$name: the program on it still runs" running "${program[@]}"
  fi
  [ "$after" != wait ] || check "$name: the old cached prefix was removed" [ ! -e "$cached_prefix" ]
  [ "$failures" = "$failed_before" ] || echo "$out"
done
rm -rf "$link"

# A copy an earlier version of the harness kept of someone's settings is told of, and stays.
keep=$checkout/build/.prefix-keep/0123456789abcdef
mkdir -p "$keep/folder"
: >"$keep/0.reg"; : >"$keep/kept"; echo "$scratch/persons/drive_c/users/me/AppData/Local/Varnhold" >"$keep/folder-path"
out=$(run_harness); rc=$?
check "kept copy: told where it lies" grep -qF "$keep" <<<"$out"
check "kept copy: told what it holds" grep -qF "$scratch/persons/drive_c/users/me/AppData/Local/Varnhold" <<<"$out"
check "kept copy: its settings left in place" [ -f "$keep/0.reg" ]
check "kept copy: its copy of the program's folder left in place" [ -d "$keep/folder" ]
rm -rf "$checkout/build/.prefix-keep"

# What a run killed outright left running is ended by the next run, wherever it was killed: before
# it started any group (its record lists only the display and the server) or after.
for record in "xvfb server" "group xvfb server"; do
  ledger=$checkout/build/.run-processes
  : >"$ledger"
  left=()
  for kind in $record; do
    start_stand_in "$scratch/plain-sleep"
    left+=("$started $started_at")
    echo "$kind $started $started_at" >>"$ledger"
  done
  out=$(run_harness); rc=$?
  for entry in "${left[@]}"; do
    check "record '$record': the next run ended process ${entry% *}" gone $entry
  done
done

# The checkout's own prefix is the run's whatever its marker names (the checkout was moved, or Wine
# was started on it by hand), also where the build folder is a symlink to a folder elsewhere.
for layout in folder symlink; do
  rm -rf "$checkout/build" "$scratch/build-elsewhere"
  own=$checkout/build/wineprefix
  if [ $layout = symlink ]; then
    mkdir -p "$scratch/build-elsewhere"
    ln -s "$scratch/build-elsewhere" "$checkout/build"
    own=$scratch/build-elsewhere/wineprefix
  fi
  make_folder "$own" marked-there
  : >"$own/user.reg"
  lock_files+=("$(WINEPREFIX=$own varnhold_prefix_lock_file)")
  out=$(run_harness); rc=$?
  check "own prefix (build $layout) marked elsewhere: the run takes it" [ "$rc" = 0 ]
  check "own prefix (build $layout) marked elsewhere: marked anew for this checkout and place" \
    [ "$(cat "$own/.varnhold-prefix")" = "$(printf '%s\n%s' "$checkout" "$own")" ]
  check "own prefix (build $layout) marked elsewhere: used as it is" [ -f "$own/user.reg" ]
  [ "$rc" = 0 ] || echo "$out"
done

# Holds a POSIX lock on a file or folder, as Wine's server holds its own; noted once it does. A
# busy one also holds 440 other descriptors, as a server does in the middle of a run, and closes and
# opens them all the time, as the server does while it loads the registry.
start_holder() { # path, [busy]
  local ready=$scratch/ready.$RANDOM i
  python3 -c 'import fcntl, os, sys, time
fcntl.lockf(os.open(sys.argv[1], os.O_RDONLY), fcntl.LOCK_SH)
others = [os.open("/dev/null", os.O_RDONLY) for i in range(440 if sys.argv[3] else 0)]
open(sys.argv[2], "w").close()
end = time.monotonic() + 600
while time.monotonic() < end:
    if not others: time.sleep(600); break
    for i in range(len(others)):
        os.close(others[i]); others[i] = os.open("/dev/null", os.O_RDONLY)' "$1" "$ready" "${2:-}" </dev/null >/dev/null 2>&1 &
  note_started $!
  for i in $(seq 1 600); do [ -e "$ready" ] || ! running "$started" "$started_at" && break; sleep 0.1; done
}

# The server of a prefix is the holder of the lock in its folder under the temporary folder.
fake=$scratch/prefixes/served
mkdir -p "$fake" "$scratch/tmp/wine-test"
echo wine-test >"$fake/wineserver"
server_dir=$scratch/tmp/wine-test/server-$(stat -c %D "$fake")-$(printf %x "$(stat -c %i "$fake")")
mkdir -p "$server_dir"
: >"$server_dir/lock"
start_holder "$server_dir/lock"
server=("$started" "$started_at")
found=$(WINEPREFIX=$fake TMPDIR=$scratch/tmp varnhold_server_pid_now)
check "the lock's holder is the server ($server, found: ${found:-none})" [ "$found" = "$server" ]
end_stand_in "${server[@]}"

# A busy holder is found every time, under the run's own shell options.
start_holder "$server_dir/lock" busy
server=("$started" "$started_at")
missed=0
for i in $(seq 1 100); do
  found=$(set -e; WINEPREFIX=$fake TMPDIR=$scratch/tmp varnhold_server_pid_now)
  [ "$found" = "$server" ] || missed=$((missed + 1))
done
check "a busy server is found in each of 100 lookups (missed: $missed)" [ "$missed" = 0 ]
end_stand_in "${server[@]}"

# A process with a lock on a file of the same inode on another device is never taken for the
# holder, whether it stands alone in the lock table or before or after the holder. The root folders
# of /proc and /sys are two such files (inode 1 on both file systems); as anyone on the machine may
# lock them too, the lookup is given a lock table that lists only the test's own two processes,
# each holding its folder open and locked.
same_inode_two_devices() { # path, path
  [ "$(stat -c %i "$1")" = "$(stat -c %i "$2")" ] && [ "$(stat -c %d "$1")" != "$(stat -c %d "$2")" ]
}
check "/proc and /sys: the same inode on two devices" same_inode_two_devices /proc /sys
# A line of the lock table for a process's lock on a path, as the kernel writes it.
lock_entry() { # pid, path
  local dev
  dev=$(stat -c %d "$2")
  printf 'POSIX  ADVISORY  READ %s %02x:%02x:%s 0 EOF\n' "$1" $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$(stat -c %i "$2")"
}
start_holder /proc
holder=("$started" "$started_at")
start_holder /sys
decoy=("$started" "$started_at")
for order in alone before after; do
  case $order in
    alone) entries=("$(lock_entry "$decoy" /sys)"); expected= ;;
    before) entries=("$(lock_entry "$decoy" /sys)" "$(lock_entry "$holder" /proc)"); expected=$holder ;;
    after) entries=("$(lock_entry "$holder" /proc)" "$(lock_entry "$decoy" /sys)"); expected=$holder ;;
  esac
  : >"$scratch/locks"
  for i in "${!entries[@]}"; do echo "$((i + 1)): ${entries[$i]}" >>"$scratch/locks"; done
  found=$(varnhold_lock_table=$scratch/locks varnhold_lock_holder /proc)
  check "a decoy of the same inode on another device, $order: the holder is ${expected:-none} (found: ${found:-none})" [ "$found" = "$expected" ]
done
end_stand_in "${holder[@]}"
end_stand_in "${decoy[@]}"

echo "$failures failed"
[ "$failures" = 0 ]
