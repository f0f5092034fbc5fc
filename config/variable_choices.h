#pragma once
#include <vector>

#include "config/configuration.h"
#include "lists/variable_chooser.h"

namespace durnax {

// The variables the chooser offers: every defined variable in variableOrder, alphabetical.
std::vector<VariableChoice> VariableChoices(const Configuration& c);

}  // namespace durnax
