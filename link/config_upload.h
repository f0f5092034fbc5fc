#pragma once
#include <array>

#include "config/configuration.h"

namespace durnax {

struct LinkContext;

// "Read Converter Configuration": the link test, the tool version check, the software
// version, then formats, parameters, variables, error texts and the parameter values. Each
// step replaces its table only when its reply came; the sequence stops once the link has
// gone silent. Display settings of variables survive by name. An upload that did not get
// through all its steps marks the configuration incomplete (the header shows the version
// with "?", the user is told) so that the next re-synchronisation reads it again.
void ReadConfiguration(LinkContext& d);

void ReadFormatDefinitions(LinkContext& d);
void ReadParameterDefinitions(LinkContext& d);
void ReadVariableDefinitions(LinkContext& d);
void ReadErrorDefinitions(LinkContext& d);

// After a new variable table: every named variable takes the display settings (scale,
// instruments, fast sending) of the first old variable with exactly its name, others the
// defaults of their format.
void KeepDisplaySettings(Configuration& c,
                         const std::array<VariableDef, Configuration::kVariables>& old);

}  // namespace durnax
