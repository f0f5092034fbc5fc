/*
 * Lists variables as number and name pairs, in the order variableOrder gives.
 */
#include "config/variable_choices.h"

namespace durnax {

std::vector<VariableChoice> VariableChoices(const Configuration& c) {
  std::vector<VariableChoice> choices;
  for (std::uint8_t n : c.variableOrder) choices.push_back({n, c.variableDefs[n].name});
  return choices;
}

}  // namespace durnax
