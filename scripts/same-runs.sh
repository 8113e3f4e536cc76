#!/usr/bin/env bash
# Plays the demo and runs the benchmark's worst games (25, 100 and 500 ships)
# with two builds, farspan's clock held still so that both draw the same
# dice, and compares every file, log and console text they leave. For a change
# that must not change what the programs do. Usage:
#   scripts/same-runs.sh BUILD_BEFORE BUILD_AFTER [WORKDIR]
# Each build needs farspan, fsconfig, fsmessages, fsstatus, fs_worstgame and
# tools/fsdemo-game, tools/fsdemo-host. Needs faketime (scripts/deps.sh test
# installs it). Exit status 0 when everything is the same.
set -euo pipefail
before=$(cd "${1:?usage: same-runs.sh BUILD_BEFORE BUILD_AFTER [WORKDIR]}" && pwd -P)
after=$(cd "${2:?usage: same-runs.sh BUILD_BEFORE BUILD_AFTER [WORKDIR]}" && pwd -P)
work=${3:-$(mktemp -d "${TMPDIR:-/tmp}/same-runs.XXXXXX")}
command -v faketime >/dev/null || { echo "same-runs: faketime is needed" >&2; exit 1; }
here=$(cd "$(dirname "$0")/.." && pwd -P)
clock='2026-12-21 12:34:56'

# Both builds play in the same directory, so that the paths in the texts
# agree; the free memory they print is blanked.
play() { # LABEL BUILD
  local label=$1 build=$2 wrap=$work/$1/bin out=$work/run
  rm -rf "$work/$label" "$out"
  mkdir -p "$wrap/tools" "$out"
  printf '#!/bin/sh\nexec faketime "%s" "%s" "$@"\n' "$clock" "$build/farspan" >"$wrap/farspan"
  chmod +x "$wrap/farspan"
  for p in fsconfig fsmessages fsstatus; do ln -s "$build/$p" "$wrap/$p"; done
  for p in fsdemo-game fsdemo-host; do ln -s "$build/tools/$p" "$wrap/tools/$p"; done
  "$here/tools/demo.sh" "$wrap" "$out/demo" 2>&1 | sed "s#$out#OUT#g; s#$wrap#BIN#g" >"$out/demo.txt"
  for n in 25 100 500; do
    "$build/fs_worstgame" "$out/worst-$n" "$n" >/dev/null
    (cd "$out/worst-$n" && faketime "$clock" "$build/farspan" GAME >"$out/worst-$n.console" 2>&1) || true
  done
  find "$out" -type f \( -name '*.console' -o -name 'demo.txt' -o -name 'FARSPAN.LOG' \) \
    -exec sed -i 's/^Free Memory: [0-9]*/Free Memory: N/' {} +
  mv "$out" "$work/$label/out"
}

play before "$before"
play after "$after"
if diff -r "$work/before/out" "$work/after/out"; then
  echo "same-runs: the demo and the worst games are byte-identical ($work)"
else
  echo "same-runs: the runs differ ($work)" >&2
  exit 1
fi
