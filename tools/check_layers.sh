#!/usr/bin/env bash
# Fails when a file includes a header of a higher layer. Layers, lowest first:
#   base (includes nothing of ours) < platform < shared < the areas (windows) < app.
# Usage: tools/check_layers.sh [source folder, default src/]
set -uo pipefail
root="${1:-$(dirname "$0")/../src}"

rank() {
  case "$1" in
    base) echo 0 ;;
    platform) echo 1 ;;
    shared) echo 2 ;;
    common | shell | reports | registration | record | treatment | orders | requests | results | charging) echo 3 ;;
    app) echo 4 ;;
    *) echo -1 ;;
  esac
}

status=0
while IFS= read -r file; do
  rel="${file#"$root"/}"
  from="${rel%%/*}"
  from_rank=$(rank "$from")
  if [ "$from_rank" -lt 0 ]; then
    echo "$rel: the folder '$from' is no layer" >&2
    status=1
    continue
  fi
  while IFS= read -r line; do
    target="${line#*\"}"
    target="${target%%\"*}"
    [[ "$target" == */* ]] || continue
    to="${target%%/*}"
    to_rank=$(rank "$to")
    if [ "$to_rank" -lt 0 ]; then
      echo "$rel includes \"$target\": '$to' is no layer" >&2
      status=1
    elif [ "$to_rank" -gt "$from_rank" ]; then
      echo "$rel includes \"$target\": $from may not include $to (a higher layer)" >&2
      status=1
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
