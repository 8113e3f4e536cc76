#!/usr/bin/env bash
# The layers check on small trees of its own: each case writes a few files
# under src/ with the includes given, runs scripts/layers.sh on them, and
# compares its exit status and the circle it names. Exit status 0 when every
# case holds.
set -uo pipefail
check=${1:?usage: CircleCases.sh LAYERS_SH}
work=$(mktemp -d "${TMPDIR:-/tmp}/layers-cases.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# CASE NAME EXPECTED_STATUS EXPECTED_LINE FILE:INCLUDE...
# (EXPECTED_LINE: a line the check must print, empty for none)
case_of() {
  local name=$1 status=$2 line=$3
  shift 3
  rm -rf "$work/src" && mkdir -p "$work/src/core" "$work/src/store"
  for entry in "$@"; do
    local file=${entry%%:*} include=${entry#*:}
    mkdir -p "$(dirname "$work/src/$file")"
    [ -n "$include" ] && echo "#include \"$include\"" >>"$work/src/$file"
    touch "$work/src/$file"
  done
  local out got
  out=$("$check" "$work/src" 2>&1)
  got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $name: exit status $got, not $status: $out"
    failed=1
  elif [ -n "$line" ] && ! grep -qxF "$line" <<<"$out"; then
    echo "FAIL $name: no line '$line' in: $out"
    failed=1
  elif [ -z "$line" ] && [ -n "$out" ]; then
    echo "FAIL $name: said $out"
    failed=1
  fi
}

case_of "two units in a circle" 1 "layers: a circle of includes inside src/core/: A B" \
  core/A.h:core/B.h core/B.cpp:core/A.h
case_of "three units in a circle" 1 "layers: a circle of includes inside src/core/: A B C" \
  core/A.cpp:core/B.h core/B.cpp:core/C.h core/C.h:core/A.h core/D.cpp:core/A.h
case_of "a chain is no circle" 0 "" core/A.h:core/B.h core/B.cpp:core/C.h core/C.cpp:core/C.h
case_of "a unit's .cpp takes its own .h" 0 "" core/A.cpp:core/A.h core/A.h:
case_of "the known circle of the core" 0 "" \
  core/Abort.cpp:core/LineSink.h core/LineSink.cpp:core/Abort.h
case_of "the known circle grown by a third unit" 1 \
  "layers: a circle of includes inside src/core/: Abort LineSink Numeric" \
  core/Abort.cpp:core/LineSink.h core/LineSink.cpp:core/Abort.h \
  core/LineSink.h:core/Numeric.h core/Numeric.cpp:core/Abort.h
case_of "the known names in another folder" 1 "layers: a circle of includes inside src/store/: Abort LineSink" \
  store/Abort.cpp:store/LineSink.h store/LineSink.cpp:store/Abort.h
case_of "a folder that includes one above it" 1 \
  "layers: core/A.h:1 includes store/, which is not below core/" core/A.h:store/B.h store/B.h:
exit $failed
