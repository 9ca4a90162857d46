#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix and no debug chatter: the prefix of
# the run that started it (test.sh exports it), else this checkout's own.
export WINEDEBUG=${WINEDEBUG:--all}
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${VARNHOLD_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/varnhold/wine64-$(printf %s "$root" | md5sum | cut -c1-10)}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The 64-bit loader by name: it starts 32-bit programs through the 32-bit loader where the
# machine has one, while Debian's `wine` script would pick the 32-bit loader for everything.
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
export WINELOADER=$loader
exec "$loader" "$@"
