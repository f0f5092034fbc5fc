#pragma once

namespace durnax {

struct ConfigContext;

// The "File Operations" menu of the main menu: saving and loading the configuration, the
// trace files, the two documentation outputs, changing the project name, restoring a
// backup of the converter's parameters, the trace as CSV and the service report. Runs until
// "Main Menu" (or Esc) is chosen.
void FileOperationsMenu(ConfigContext& d);

// Saves the configuration files and says for a second under which name they went; a failed
// save has said why in its warning. True when all five were written.
bool SaveConfigurationAndConfirm(ConfigContext& d);

// "Change Project Name": the project's ".CFP" files to choose from; a chosen name becomes
// projectName without its extension. True when the name changed hands.
bool ChangeProjectName(ConfigContext& d);

}  // namespace durnax
