#!/usr/bin/env bash
# Builds the Debian package of the build and checks its file list and its dependencies.
# Arguments: the build directory.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$build"
cpack -G DEB -B "$work" >/dev/null
deb="$(ls "$work"/durnax_*.deb)"
listing="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/durnax ./usr/bin/convsim ./usr/bin/quelt1 ./usr/bin/queltb \
  ./usr/bin/queltstop ./usr/share/durnax/DURNAX.HLP ./usr/share/durnax/DURNAX.MSK \
  ./usr/share/durnax/ERR_DEF.DAT ./usr/share/durnax/sim/formats.def \
  ./usr/share/durnax/examples/DEFAULT.CFV ./usr/share/man/man1/durnax.1; do
  grep -q -F " $path" <<<"$listing" || { echo "the package lacks $path"; echo "$listing"; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q "libsdl2" <<<"$depends" || { echo "the package does not depend on SDL2: $depends"; exit 1; }
