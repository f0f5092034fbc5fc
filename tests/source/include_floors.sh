#!/usr/bin/env bash
# The subsystem folders are floors (floors.txt at the top of the project, which the build reads
# too): a file includes headers of its own folder and of the floors its folder stands on,
# directly or through others, never of a floor above, so the folders cannot include each other
# in a circle. The folders marked "*" there (tests/, bench/, ...) may include anything. A
# source or an include in a folder the list does not name is refused as well.
# Argument: the source directory. Prints file, line and include of every offence.
set -euo pipefail
source "$(dirname "$0")/floors.sh"
cd "$1"

status=0
while IFS= read -r file; do
  echo "$file: the folder is not in floors.txt"
  status=1
done < <(unknown_sources)

mapfile -t sources < <(all_sources)
[ ${#sources[@]} -gt 0 ] || exit "$status"
# The list: a folder, then the folders it stands on; "*" may include any floor. A folder
# reaches what it stands on and what those reach.
check='
  function close_reach(    i, j, k, a, b, c) {
    for (a in stands) reach[a] = 1
    for (k = 1; k <= count; ++k)
      for (i = 1; i <= count; ++i)
        for (j = 1; j <= count; ++j) {
          a = folder[i]; b = folder[k]; c = folder[j]
          if ((a, b) in reach && (b, c) in reach) reach[a, c] = 1
        }
  }
  {
    if (!closed) { close_reach(); closed = 1 }
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    from = owner(file)
    if (from == "" || (from in free)) next
    path = text; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
    to = owner(path)
    if (to == from || (to != "" && (from, to) in reach)) next
    if (to == "") {
      printf "%s:%s: %s is in no folder of floors.txt\n", file, line, text
    } else {
      printf "%s:%s: %s/ may not include %s/: %s\n", file, line, from, to, text
    }
    status = 1
  }
  END { exit status }'
{ grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "${sources[@]}" /dev/null || true; } |
  floors_awk "$check" status="$status" -
