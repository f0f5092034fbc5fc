#!/usr/bin/env bash
# The subsystem folders are floors: a file includes headers of its own folder and of the
# floors below it, never of a floor above, so the folders cannot include each other in a
# circle. The libraries of the build follow the same order (CMakeLists.txt). tests/, bench/
# and fuzz/ may include anything.
# Argument: the source directory. Prints file, line and include of every offence.
set -euo pipefail
cd "$1"

# Bottom to top. The simulator stands beside the program's floors on the platform: besides
# itself only the program on top (app) opens it, so it is reachable from there alone.
floors=(platform sim store graphics ui lists config link trace editors views diagram app)
declare -A only_from=([sim]="app")

declare -A level=()
for i in "${!floors[@]}"; do level[${floors[$i]}]=$i; done

status=0
for folder in "${floors[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [ "$target" = "$folder" ] && continue
    [ -n "${level[$target]+set}" ] || continue
    allowed=1
    if [ "${level[$target]}" -gt "${level[$folder]}" ]; then
      allowed=0
    elif [ -n "${only_from[$target]+set}" ] && [[ " ${only_from[$target]} " != *" $folder "* ]]; then
      allowed=0
    fi
    if [ "$allowed" = 0 ]; then
      echo "$file:$line: $folder/ may not include $target/: $text"
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$folder" \
             --include='*.cpp' --include='*.h' || true)
done
exit $status
