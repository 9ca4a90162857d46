#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's prefix and no debug chatter: the prefix of
# the run that started it (test.sh exports it), else this checkout's own. The 64-bit loader by
# name: it starts 32-bit programs through the 32-bit loader where the machine has one, while
# Debian's `wine` script would pick the 32-bit loader for everything.
source "$(dirname "$0")/wine-env.sh"
exec "$varnhold_wine" "$@"
