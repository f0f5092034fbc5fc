#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program from a project
# directory outside the checkout: it must find its help page and default error texts in
# PREFIX/share/durnax, and no path of the build machine may be compiled into the programs.
# Arguments: the build directory, the source directory.
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for program in durnax convsim quelt1 queltb queltstop; do
  test -x "$work/prefix/bin/$program" || { echo "missing bin/$program"; exit 1; }
  if grep -q -a -F -e "$source" -e "$build" "$work/prefix/bin/$program"; then
    echo "bin/$program names a path of the build machine"
    exit 1
  fi
done
for file in DURNAX.HLP DURNAX.MSK ERR_DEF.DAT sim/formats.def examples/DEFAULT.CFV; do
  test -f "$work/prefix/share/durnax/$file" || { echo "missing share/durnax/$file"; exit 1; }
done
for page in durnax convsim quelt1 queltb queltstop; do
  # Each page reads, and names its program.
  man -l "$work/prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q -w "$page" ||
    { echo "missing the manual page of $page"; exit 1; }
done
test -f "$work/prefix/share/doc/durnax/copyright" || { echo "missing the copyright file"; exit 1; }

# The project directory has no data files of its own; the help page and the error texts can
# only come from the installed data directory.
mkdir "$work/project"
cat > "$work/project/s.txt" <<'SCRIPT'
wait-text "Main Menu"
key F10
wait-text "Main Menu"
wait-text "F10 shows this help"
key Esc Esc
wait-text "Quit DURNAX?  <Y> <N>"
key y
SCRIPT
cd "$work/project"
env -u DURNAX_DATA_DIR "$work/prefix/bin/durnax" --headless --virtual-time --link none \
  --script s.txt DEFAULT
# The installed simulator finds its converter description the same way: the configuration
# it describes is read before the menu takes keys again.
cat > "$work/project/sim.txt" <<'SCRIPT'
wait-text "SW: <VCSW 3.17 K390>" 10s
key Esc
wait-text "Quit DURNAX?  <Y> <N>"
key y
SCRIPT
env -u DURNAX_DATA_DIR "$work/prefix/bin/durnax" --headless --virtual-time --sim \
  --script sim.txt DEFAULT
