#!/usr/bin/env bash
# Every C++ source of the project is formatted with the project's .clang-format settings.
# Argument: the source directory.
set -euo pipefail
cd "$1"
mapfile -t sources < <(find app ui link config store editors views lists graphics trace diagram \
  platform sim fifo_tools data tests bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
clang-format --dry-run --Werror "${sources[@]}"
