#!/usr/bin/env bash
# The layers of src/ flow one way: a folder includes only folders below it in
# the order below, never one beside or above it; and inside a folder no files
# include each other in a circle (a .h with its .cpp is one unit). Prints each
# include that breaks the order and each circle, and exits 1; exits 0 when
# there is none.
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

# The circles held for now, as the check names them, each until the change
# that ends it; any other circle fails.
known_circles=(
  # The abort reports through the sink, and the sink's stop lines take the
  # abort's rule line (kErrorRule): goes when the rule line moves to the sink
  # with the run's one checked error.
  "core: Abort LineSink"
)

# Each folder's units and the includes between them, then every circle among
# them: the units that reach each other, by the closure of the includes.
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  { grep -HoE "^#include \"$folder/[A-Za-z0-9_]+\.h\"" "$dir"*.h "$dir"*.cpp 2>/dev/null || true; } |
    sed -E "s#^.*/([A-Za-z0-9_]+)\.(h|cpp):\#include \"$folder/([A-Za-z0-9_]+)\.h\"#\1 \3#" |
    awk -v folder="$folder" '
      $1 != $2 { unit[$1]; unit[$2]; reach[$1, $2] = 1 }
      END {
        for (k in unit) for (i in unit) if (reach[i, k]) for (j in unit) if (reach[k, j]) reach[i, j] = 1
        for (u in unit) {
          if (!reach[u, u] || (u in done)) continue
          n = 0
          for (v in unit) if (v == u || (reach[u, v] && reach[v, u])) { member[++n] = v; done[v] }
          for (a = 2; a <= n; a++) for (b = a; b > 1 && member[b - 1] > member[b]; b--) {
            t = member[b]; member[b] = member[b - 1]; member[b - 1] = t
          }
          line = folder ":"
          for (a = 1; a <= n; a++) line = line " " member[a]
          print line
        }
      }'
done >"${TMPDIR:-/tmp}/layers.$$"
while read -r circle; do
  known=0
  for k in "${known_circles[@]}"; do [ "$circle" = "$k" ] && known=1; done
  if [ $known = 0 ]; then
    echo "layers: a circle of includes inside src/${circle%%:*}/:${circle#*:}"
    bad=1
  fi
done <"${TMPDIR:-/tmp}/layers.$$"
rm -f "${TMPDIR:-/tmp}/layers.$$"
exit $bad
