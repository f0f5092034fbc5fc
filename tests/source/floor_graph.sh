#!/usr/bin/env bash
# Prints the folders of floors.txt and which include which as a graph in DOT, the platform's
# rooms drawn inside one box: `tests/source/floor_graph.sh . | dot -Tpng -o floors.png`.
# An edge is drawn for every folder whose files include a header of another; its label is
# the number of such includes. With "stands-on" after the directory the edges are those the
# list declares instead. The folders beside the floors (tests, tools) are left out.
# Arguments: the source directory, optionally "stands-on".
set -euo pipefail
source "$(dirname "$0")/floors.sh"
cd "$1"
declared=0
[ "${2:-}" = "stands-on" ] && declared=1
mapfile -t sources < <(all_sources)
graph='
  {
    file = $0; sub(/:.*/, "", file)
    path = $0; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
    from = owner(file); to = owner(path)
    if (declared || from == "" || to == "" || from == to || (from in free) || (to in free)) next
    edges[from, to]++
  }
  END {
    if (declared) for (e in stands) edges[e] = ""
    print "digraph floors {"
    print "  rankdir=BT; node [shape=box, fontname=\"sans\"]; edge [color=gray40];"
    print "  subgraph cluster_platform { label=\"platform/\"; style=rounded;"
    for (i = 1; i <= count; ++i)
      if (index(folder[i], "platform/") == 1) {
        name = folder[i]; sub(/^platform\//, "", name)
        printf "    \"%s\" [label=\"%s/\"];\n", folder[i], name
      }
    print "  }"
    for (i = 1; i <= count; ++i)
      if (index(folder[i], "platform/") != 1 && !(folder[i] in free))
        printf "  \"%s\" [label=\"%s/\"];\n", folder[i], folder[i]
    for (i = 1; i <= count; ++i)
      for (j = 1; j <= count; ++j)
        if ((folder[i], folder[j]) in edges)
          printf "  \"%s\" -> \"%s\" [label=\"%s\"];\n", folder[i], folder[j], edges[folder[i], folder[j]]
    print "}"
  }'
{ grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "${sources[@]}" /dev/null || true; } |
  floors_awk "$graph" declared="$declared" -
