#!/usr/bin/env bash
# Builds the Debian package of the build and checks its file list, its dependencies and what
# Debian's package checker says of it: no error.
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
  ./usr/share/durnax/examples/DEFAULT.CFV ./usr/share/man/man1/durnax.1.gz \
  ./usr/share/man/man1/convsim.1.gz ./usr/share/man/man1/quelt1.1.gz \
  ./usr/share/man/man1/queltb.1.gz ./usr/share/man/man1/queltstop.1.gz \
  ./usr/share/doc/durnax/copyright ./usr/share/doc/durnax/changelog.gz; do
  grep -q -F " $path" <<<"$listing" || { echo "the package lacks $path"; echo "$listing"; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q "libsdl2" <<<"$depends" || { echo "the package does not depend on SDL2: $depends"; exit 1; }
if grep -E '\.[1-9]$' <<<"$listing"; then echo "the package has uncompressed manual pages"; exit 1; fi

command -v lintian >/dev/null || { echo "lintian is not installed (packages.txt names it)"; exit 1; }
report="$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)"
# Errors, and a program without its manual page.
if grep -q -E '^E:|binary-without-manpage' <<<"$report"; then
  echo "lintian complains:"
  echo "$report"
  exit 1
fi
