# Read by the source checks: the folders of floors.txt and the sources outside them.
# Sourced, not run.

# floors.txt at the top of the project this script belongs to, and the awk piece that reads it
# (the list, and owner(): which folder of it holds a path).
floors_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/floors.txt"
floors_awk_file="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/floors.awk"

# Runs the awk program $1 after floors.awk, with floors.txt as the first input; the further
# arguments follow it as awk operands (assignments such as status=1, files, "-" for standard
# input).
floors_awk() {
  local program="$1"
  shift
  awk -f "$floors_awk_file" -f <(printf '%s\n' "$program") "$floors_file" "$@"
}

# Every folder the list names, floors and the folders beside them, one a line.
floor_folders() {
  floors_awk 'END { for (i = 1; i <= count; ++i) print folder[i] }'
}

# Every C++ source below the current directory, build trees left out, one a line.
all_sources() {
  find . \( -path './build*' -o -path './.git' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
    -print | sed 's#^\./##' | sort
}

# The sources that lie in no folder of the list: a new folder must take its place in the list
# before the build and the checks know it.
unknown_sources() {
  all_sources | awk -v list="$(floor_folders | tr '\n' ' ')" '
    BEGIN { n = split(list, folders, " ") }
    {
      for (i = 1; i <= n; ++i) if (index($0, folders[i] "/") == 1) next
      print
    }'
}
