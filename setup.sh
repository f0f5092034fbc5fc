#!/usr/bin/env bash
# Shared set-up of ./run and ./test: install what is missing, configure and build.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libbenchmark-dev)
if [ -f packages.txt ]; then
  mapfile -t extra < <(grep -v '^#' packages.txt | tr -s ' \n' '\n' | grep -v '^$')
  PACKAGES+=("${extra[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}" >&2
  $SUDO apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >&2
fi

BUILD_DIR=${BUILD_DIR:-build}
# DURNAX_WERROR=1 (set by CI) makes every warning an error.
werror=OFF
[ "${DURNAX_WERROR:-0}" = "1" ] && werror=ON
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDURNAX_WERROR=$werror \
    ${CMAKE_ARGS:-} >&2
elif ! grep -q "^DURNAX_WERROR:BOOL=$werror\$" "$BUILD_DIR/CMakeCache.txt"; then
  cmake "$BUILD_DIR" -DDURNAX_WERROR=$werror >&2
fi
cmake --build "$BUILD_DIR" ${BUILD_TARGETS:+--target $BUILD_TARGETS} >&2
