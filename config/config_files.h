#pragma once
#include <string>

namespace durnax {

// Where the information boxes of the configuration files stand.
inline constexpr int kConfigInfoColumn = 40;
inline constexpr int kConfigInfoRow = 15;

struct ConfigContext;

// The project's configuration files, named projectName + ".CFV", ".CFP", ".CFF", ".ERR" and
// ".DAT" in the project directory.

// Writes the five files under an "Info" box, as one: all five are written completely before
// any of them replaces its previous file, so a failed save leaves the five earlier files as
// they were. The failure is shown in a warning naming the file and the reason. Returns true
// when all five were written.
bool SaveConfiguration(ConfigContext& d);
// The same without a box or a warning: on failure the file that failed and the reason.
bool WriteConfigurationFiles(ConfigContext& d, std::string& failedName, std::string& error);

// Reads whichever of the files exist, each on its own; a missing file leaves its table as
// it is. Without a project ".ERR" the shipped default error texts "ERR_DEF.DAT" are read
// (project directory first, then the program's data directories). A file that exists but
// cannot be read (also one that is no regular file) is shown in a warning and leaves its
// table unchanged; the others are still read. Each file is read only as far as its table
// goes. A read of the converter's configuration waiting to be tried again is given up: the
// user has chosen the files'. Returns true when no file failed.
bool LoadConfiguration(ConfigContext& d);

}  // namespace durnax
