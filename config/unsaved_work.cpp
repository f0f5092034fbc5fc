/*
 * Detects unsaved work by comparing a byte snapshot of the configuration files, and the parameter
 * change count, with copies taken when the files were last saved or loaded. MarkConfigurationSaved
 * must run after each save and load to reset that baseline.
 */
#include "config/unsaved_work.h"

#include "config/config_context.h"
#include "config/config_file_codec.h"

namespace durnax {

std::string SavedConfigurationState(const Configuration& c) {
  Configuration withoutValues;
  withoutValues.parameterDefs = c.parameterDefs;
  // With every value zeroed, two configurations that differ only in parameter values give the same
  // snapshot.
  for (ParameterDef& p : withoutValues.parameterDefs) p.value = 0;
  return VariableFileBytes(c) + ParameterFileBytes(withoutValues) + FormatFileBytes(c) +
         ErrorFileBytes(c) + ConfigNameFileBytes(c);
}

void MarkConfigurationSaved(ConfigContext& d) {
  d.savedConfigurationState = SavedConfigurationState(d.config);
  d.parameterChangesSaved = d.parameterChanges;
}

bool UnsavedWork(const ConfigContext& d) {
  return d.parameterChanges != d.parameterChangesSaved ||
         SavedConfigurationState(d.config) != d.savedConfigurationState;
}

}  // namespace durnax
