#!/usr/bin/env bash
# Installs everything the build and the tests need, from Debian's packages, and unpacks the
# pugixml source package into a folder outside the checkout. Its progress goes to standard error;
# standard output carries only the result: the folder of the pugixml sources.
# Safe to run again, and by two runs at once: it only installs what is missing, and a second run
# on the machine waits for the first.
set -euo pipefail
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/varnhold
deps_dir=${VARNHOLD_DEPS_DIR:-$cache/deps}
source "$here/cmake/runs-32bit.sh"

# procps: pgrep; util-linux: flock, setsid; coreutils: timeout, md5sum; file; imagemagick: import.
packages=(
  cmake make ninja-build dpkg-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth imagemagick fonts-wqy-microhei file procps util-linux coreutils
  googletest libsimpleini-dev python3
)
# 32-bit Wine runs the shipped i686 build's tests, where the kernel runs 32-bit code at all.
want_wine32=0
if varnhold_runs_32bit_code; then want_wine32=1; fi

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

# One installer at a time on this machine, whoever runs it; apt's own lock on the package lists
# does not wait. The lock file is open to every user (flock needs only a read descriptor).
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
lock=$lock_dir/varnhold-install.lock
[ -e "$lock" ] || (umask 0; : >>"$lock") 2>/dev/null || true
exec 7<"$lock" || { echo "error: cannot open the set-up's lock $lock" >&2; exit 1; }
if ! flock -n 7; then
  echo "== another set-up is installing packages; waiting for it (up to an hour)"
  flock -w 3600 7 || { echo "error: the other set-up did not finish" >&2; exit 1; }
fi

# Answers are taken whole, then matched: under pipefail, a match that ends a pipe early fails it.
installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == *"install ok installed"* ]]; }

# The first of the paths a pattern matched; fails where it matched none.
first() { [ -e "$1" ] || { echo "error: $1 is missing" >&2; return 1; }; printf '%s\n' "$1"; }

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ $want_wine32 = 1 ] && ! installed wine32:i386; then missing+=("wine32:i386"); fi

mkdir -p "$deps_dir"
# What a set-up killed while unpacking left behind (the lock is ours).
rm -rf "$deps_dir"/.unpack.*
need_src=0
if ! ls "$deps_dir"/pugixml-*/src/pugixml.cpp >/dev/null 2>&1; then need_src=1; fi

# apt-get, again while anything else holds the package lists or the package archive: the set-up
# waits for them 20 minutes in all. apt speaks English here, so that its lock messages are known.
apt_lock_deadline=$((SECONDS + 1200))
apt_get() {
  local out left said=
  while :; do
    left=$((apt_lock_deadline - SECONDS))
    [ "$left" -gt 0 ] || break
    if out=$("${sudo_cmd[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$left" "$@" 2>&1); then
      grep -E '^(W|E):' <<<"$out" || true
      return 0
    fi
    if ! grep -qE 'Could not get lock|Unable to lock|Unable to acquire' <<<"$out"; then echo "$out"; return 1; fi
    [ -n "$said" ] || echo "== the package lists or the package archive are locked by another program; waiting"
    said=1
    sleep $((left < 10 ? left : 10))
  done
  echo "error: the package lists or the package archive stayed locked by another program for 20 minutes"
  return 1
}

# Source packages need deb-src entries. Where there are none, they are derived from Debian's own
# binary entries, where Debian's installer puts them: debian.sources, or else the deb lines of
# sources.list (an archive of someone else's may serve no sources, and a deb-src entry for it would
# make apt-get update fail). The entries are taken whole before anything is written.
derive_source_entries() {
  local dir=/etc/apt/sources.list.d entries= target leftover codename
  # An empty file of ours is what an earlier set-up that stopped here left.
  for leftover in "$dir/varnhold-src.sources" "$dir/varnhold-src.list"; do
    [ ! -f "$leftover" ] || [ -s "$leftover" ] || "${sudo_cmd[@]}" rm -f "$leftover"
  done
  if [ -f "$dir/debian.sources" ]; then
    entries=$(sed 's/^Types: deb$/Types: deb-src/' "$dir/debian.sources")
    grep -qx 'Types: deb-src' <<<"$entries" || entries=
    target=$dir/varnhold-src.sources
  fi
  if [ -z "$entries" ] && [ -f /etc/apt/sources.list ]; then
    entries=$(sed -n 's/^deb /deb-src /p' /etc/apt/sources.list)
    target=$dir/varnhold-src.list
  fi
  if [ -z "$entries" ]; then
    codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}") || true
    echo "error: the pugixml sources come from Debian's source package, which needs a deb-src entry for Debian's archive in apt's sources; there is none, and none can be derived: neither $dir/debian.sources (a 'Types: deb' entry) nor /etc/apt/sources.list (a 'deb' line) holds an entry for Debian's archive. Add one, for instance the line 'deb-src http://deb.debian.org/debian ${codename:-bookworm} main' to /etc/apt/sources.list, then run this again." >&2
    exit 1
  fi
  "${sudo_cmd[@]}" tee "$target" >/dev/null <<<"$entries"
}

if [ ${#missing[@]} -gt 0 ] || [ $need_src = 1 ]; then
  if [ $want_wine32 = 1 ] && ! grep -qx i386 <<<"$(dpkg --print-foreign-architectures)"; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  if [ $need_src = 1 ] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    derive_source_entries
  fi
  echo "== apt-get update"
  apt_get update -qq
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $need_src = 1 ]; then
  # Unpacked aside and moved into place whole: a set-up killed halfway leaves no folder that
  # looks like the sources.
  echo "== fetching the pugixml source package"
  unpack=$(mktemp -d "$deps_dir/.unpack.XXXXXX")
  (cd "$unpack" && export LC_ALL=C && { apt-get source -qq pugixml >/dev/null 2>&1 || apt-get source pugixml; })
  src=$(first "$unpack"/pugixml-*/src/pugixml.cpp)
  src=${src%/src/pugixml.cpp}
  rm -rf "$deps_dir/${src##*/}"
  mv "$src" "$deps_dir/"
  rm -rf "$unpack"
fi
src=$(first "$deps_dir"/pugixml-*/src/pugixml.cpp)
src=${src%src/pugixml.cpp}
echo "== set-up done: every package is installed; the pugixml sources are in $src"
echo "$src" >&3
