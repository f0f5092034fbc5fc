# The reading of floors.txt that the source checks share: each passes this file with -f
# before its own program and floors.txt as the first input file.
#
# folder[1..count]  the folders in the order of the list, bottom to top
# free[f]           a folder marked "*", beside the floors
# stands[f, g]      f names g among the folders it stands on
NR == FNR {
  sub(/#.*/, "")
  if (NF == 0) next
  folder[++count] = $1
  if ($2 == "*") { free[$1] = 1; next }
  for (i = 2; i <= NF; ++i) stands[$1, $i] = 1
  next
}

# The longest folder of the list that holds a path; empty when none does.
function owner(path,    i, best) {
  best = ""
  for (i = 1; i <= count; ++i)
    if (index(path, folder[i] "/") == 1 && length(folder[i]) > length(best)) best = folder[i]
  return best
}
