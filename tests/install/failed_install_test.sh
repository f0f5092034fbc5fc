#!/usr/bin/env bash
# An install that cannot complete copies nothing: a program that has not been built, or a
# destination directory the user may not write, is found before the first file is copied.
# Arguments: the build directory.
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"

# A build that lacks one program: the install script of the build with that program's path
# changed to one that is not there.
grep -q -F "$build/install_check.cmake" "$build/cmake_install.cmake" ||
  { echo "the install does not start with its check"; exit 1; }
sed "s|\"$build/quelt1\"|\"$build/quelt1.not-built\"|" "$build/install_check.cmake" \
  >"$work/check.cmake"
grep -q -F "quelt1.not-built" "$work/check.cmake" || { echo "the check does not name quelt1"; exit 1; }
sed "s|$build/install_check.cmake|$work/check.cmake|" "$build/cmake_install.cmake" \
  >"$work/cmake_install.cmake"
if (cd "$build" && cmake -DCMAKE_INSTALL_PREFIX="$work/prefix" -P "$work/cmake_install.cmake") \
  >"$work/out" 2>&1; then
  echo "an install without quelt1 succeeded"; exit 1
fi
grep -q -F "quelt1.not-built" "$work/out" || { echo "no word of the missing program:"; cat "$work/out"; exit 1; }
test ! -e "$work/prefix" || { echo "a failed install left files:"; find "$work/prefix"; exit 1; }

# A prefix whose manual page directory belongs to someone else: the programs and data would
# have gone in before the pages failed.
mkdir -p "$work/user/share/man"
chmod 555 "$work/user/share/man"
user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv is needed to install as another user"; exit 1; }
  chown -R nobody "$work/user"
  chown nobody "$work/user/share/man" && chmod 555 "$work/user/share/man"
  user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
if "${user[@]}" cmake --install "$build" --prefix "$work/user" >"$work/out" 2>&1; then
  echo "an install into a directory it may not write succeeded"; exit 1
fi
grep -q "Nothing was installed: .*share/man cannot be written" "$work/out" ||
  { echo "no word of the directory:"; cat "$work/out"; exit 1; }
left="$(find "$work/user" -mindepth 1 -not -path "$work/user/share" -not -path "$work/user/share/man")"
test -z "$left" || { echo "a failed install left files:"; echo "$left"; exit 1; }
