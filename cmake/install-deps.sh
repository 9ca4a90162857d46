#!/usr/bin/env bash
# Installs everything the build and the tests need, from Debian's packages.
# Safe to run again: it only installs what is missing.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
deps_dir=${VARNHOLD_DEPS_DIR:-$here/build/_deps}

packages=(
  cmake make ninja-build dpkg-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth imagemagick fonts-wqy-microhei file
  googletest libsimpleini-dev python3
)

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

need_src=0
if ! ls "$deps_dir"/pugixml-*/src/pugixml.cpp >/dev/null 2>&1; then need_src=1; fi

if [ ${#missing[@]} -gt 0 ] || [ $need_src = 1 ]; then
  # Source packages need deb-src entries; derive them from the configured binary sources.
  if [ $need_src = 1 ] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/varnhold-src.sources >/dev/null
    elif [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
        | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/varnhold-src.list >/dev/null
    fi
  fi
  echo "== apt-get update"
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ $need_src = 1 ]; then
  echo "== fetching the pugixml source package"
  mkdir -p "$deps_dir"
  (cd "$deps_dir" && apt-get source -qq pugixml >/dev/null 2>&1 || apt-get source pugixml)
fi
ls -d "$deps_dir"/pugixml-*/ | head -n1
