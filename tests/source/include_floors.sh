#!/usr/bin/env bash
# The subsystem folders are floors: a file includes headers of its own folder and of the
# floors below it, never of a floor above, so the folders cannot include each other in a
# circle. The libraries of the build follow the same order (CMakeLists.txt). tests/, bench/
# and fuzz/ may include anything.
# Argument: the source directory. Prints file, line and include of every offence.
set -euo pipefail
cd "$1"

# Bottom to top. The simulator stands beside the program's floors on the platform: besides
# itself only the program on top (app) opens it.
floors="platform sim store graphics ui lists config link trace editors views diagram app"
only_from="sim:app"

mapfile -t folders < <(for f in $floors; do [ -d "$f" ] && echo "$f"; done)
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "${folders[@]}" \
  --include='*.cpp' --include='*.h' |
  awk -v floors="$floors" -v only_from="$only_from" '
    BEGIN {
      n = split(floors, list, " ")
      for (i = 1; i <= n; ++i) level[list[i]] = i
      m = split(only_from, rules, " ")
      for (i = 1; i <= m; ++i) { split(rules[i], r, ":"); reach[r[1]] = " " r[2] " " }
      status = 0
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      text = substr(rest, length(line) + 2)
      folder = file; sub(/\/.*/, "", folder)
      target = text; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
      if (target == folder || !(target in level)) next
      bad = level[target] > level[folder] || \
            ((target in reach) && index(reach[target], " " folder " ") == 0)
      if (bad) {
        printf "%s:%s: %s/ may not include %s/: %s\n", file, line, folder, target, text
        status = 1
      }
    }
    END { exit status }'
