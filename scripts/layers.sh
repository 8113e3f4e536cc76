#!/usr/bin/env bash
# The layers of src/ flow one way: a folder includes only folders below it in
# the order below, never one beside or above it. Prints each include that
# breaks the order and exits 1; exits 0 when there is none.
# Usage: scripts/layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-$(dirname "$0")/../src}
# Lowest first; folders on one line share a floor and need nothing of each other.
floors=(
  "core platform"
  "store tui"
  "hostio"
  "data"
  "turn"
  "messages"
  "aliens"
  "farspan"
  "status config_editor"
  "main"
)
declare -A floor_of
for i in "${!floors[@]}"; do
  for folder in ${floors[$i]}; do floor_of[$folder]=$i; done
done
bad=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  [ -n "${floor_of[$folder]+set}" ] || { echo "layers: src/$folder has no floor in scripts/layers.sh"; bad=1; continue; }
  while IFS=: read -r file line text; do
    used=$(sed -E 's/^#include "([a-z_]+)\/.*/\1/' <<<"$text")
    [ "$used" = "$folder" ] && continue
    if [ -z "${floor_of[$used]+set}" ] || [ "${floor_of[$used]}" -ge "${floor_of[$folder]}" ]; then
      echo "layers: ${file#"$src"/}:$line includes $used/, which is not below $folder/"
      bad=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$dir" || true)
done
exit $bad
