#!/usr/bin/env bash
# Every C++ source of the project is formatted with the project's .clang-format settings. The
# folders are those of floors.txt; a source in a folder the list does not name is refused.
# Argument: the source directory.
set -euo pipefail
source "$(dirname "$0")/floors.sh"
cd "$1"
mapfile -t unknown < <(unknown_sources)
if [ ${#unknown[@]} -gt 0 ]; then
  printf '%s: the folder is not in floors.txt\n' "${unknown[@]}"
  exit 1
fi
mapfile -t sources < <(all_sources)
[ ${#sources[@]} -gt 0 ] || exit 0
clang-format --dry-run --Werror "${sources[@]}"
