#pragma once
#include <string>

namespace durnax {

struct ConfigContext;
struct Configuration;

// What the configuration files would hold, less the parameter values, which the converter
// sends anew at every re-synchronisation: a change of this since the files were last
// written or read is a change of the configuration or of the display definitions.
std::string SavedConfigurationState(const Configuration& c);

// The tables are as the project's files hold them: after a save or a load.
void MarkConfigurationSaved(ConfigContext& d);
// The configuration or display definitions changed, or parameters were written to the
// converter, since the files were last saved or loaded.
bool UnsavedWork(const ConfigContext& d);

}  // namespace durnax
