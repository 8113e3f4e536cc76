#!/usr/bin/env bash
# Runs a command (the Windows tests) under a Wine of its own: a fresh
# WINEPREFIX in a temporary directory, no Mono or Gecko prompt, one wineserver
# that stays up between the many short test processes (else each waits seconds
# for Wine's helpers to let go), primed by one throw-away start. The server ends
# by itself <linger> seconds after its last client, so a killed run leaves
# nothing behind; a finished run stops it at once.
set -euo pipefail
linger=${WINE_LINGER_SECONDS:-60}
top=$(mktemp -d "${TMPDIR:-/tmp}/farspan-wine.XXXXXX")
export WINEPREFIX="$top/prefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export WINEARCH=win64
mkdir -p "$WINEPREFIX"
finish() {
  wineserver -k 2>/dev/null || true
  rm -rf "$top"
}
trap finish EXIT
wineserver -p"$linger"
# The first start makes the prefix; the programs are not started before it
# has answered once.
for try in 1 2 3; do
  wine cmd /c exit >/dev/null 2>&1 && break
  [ "$try" = 3 ] && { echo "wine-session: Wine does not start" >&2; exit 1; }
done
"$@"
