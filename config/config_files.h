#pragma once

namespace durnax {

struct Durnax;

// The project's configuration files, named projectName + ".CFV", ".CFP", ".CFF", ".ERR" and
// ".DAT" in the project directory.

// Writes the five files in that order under an "Info" box. Each file replaces the previous
// one only once it is completely written, so a failed save leaves the earlier files whole.
// The first failure stops the save and is shown in a warning naming the file and the
// reason. Returns true when all five were written.
bool SaveConfiguration(Durnax& d);

// Reads whichever of the files exist, each on its own; a missing file leaves its table as
// it is. Without a project ".ERR" the shipped default error texts "ERR_DEF.DAT" are read
// (project directory first, then the program's data directories). A file that exists but
// cannot be read is shown in a warning and leaves its table unchanged; the others are still
// read. Returns true when no file failed.
bool LoadConfiguration(Durnax& d);

}  // namespace durnax
