#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix and no debug chatter.
export WINEDEBUG=${WINEDEBUG:--all}
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/varnhold/wine64-$(printf %s "$root" | md5sum | cut -c1-10)}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
