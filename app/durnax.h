#pragma once
#include <string>
#include <vector>

#include "app/app_state.h"
#include "diagram/diagram_context.h"
#include "views/view_context.h"

namespace durnax {

// The program: the machine it runs on and the state of every subsystem, floor on floor
// (StoreContext at the bottom; the editors and the traces side by side on the link, the views
// and the diagram side by side on the traces). Functions of the floors below take their own
// context, which a Durnax is; tests build a fresh one for every case. Its constructor installs
// the duties the lower floors call back into (the idle poll's link and trace work, the line
// opener).
struct Durnax : ViewContext, DiagramContext {
  Durnax(Machine& machine, std::vector<std::string> arguments);

  std::vector<std::string> arguments;
  AppState app;
};

}  // namespace durnax
