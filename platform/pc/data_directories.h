#pragma once
#include <filesystem>
#include <vector>

namespace durnax {

// Where the shipped data files (help file, mask file, default error texts, the simulator's
// converter description) are looked for, in this order: the directory named by the environment
// variable DURNAX_DATA_DIR, then share/durnax beside the running program's own directory
// (an installed program in PREFIX/bin finds PREFIX/share/durnax), then share/durnax inside
// the program's directory (a program run from its build tree, where the build stages the
// data). Nothing of the build machine is compiled in, so an installed or moved program
// finds its own data.
std::vector<std::filesystem::path> ShippedDataDirectories();

// The first of ShippedDataDirectories() that holds `relative`, or the first directory of the
// list when none does (so a message can name where it was expected).
std::filesystem::path FindShippedData(const std::filesystem::path& relative);

}  // namespace durnax
