#pragma once
#include <string>
#include <vector>

#include "app/app_state.h"
#include "diagram/diagram_context.h"

namespace durnax {

// The program: the machine it runs on and the state of every subsystem, floor on floor
// (StoreContext at the bottom). Functions of the floors below take their own context, which
// a Durnax is; tests build a fresh one for every case. Its constructor installs the duties
// the lower floors call back into (the idle poll's link and trace work, the line opener).
struct Durnax : DiagramContext {
  Durnax(Machine& machine, std::vector<std::string> arguments);

  std::vector<std::string> arguments;
  AppState app;
};

}  // namespace durnax
