# Read by the source checks: the folders of floors.txt and the sources outside them.
# Sourced, not run.

# floors.txt at the top of the project this script belongs to.
floors_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/floors.txt"

# Every folder the list names, floors and the folders beside them, one a line.
floor_folders() {
  sed 's/#.*//' "$floors_file" | awk 'NF { print $1 }'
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
