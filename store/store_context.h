#pragma once
#include <string>
#include <vector>

#include "platform/pc/machine.h"
#include "platform/pc/screen_lib.h"
#include "store/xms_store.h"

namespace durnax {

// The bottom of the program's state: the machine, the screen library on it and the
// extended memory store. Each floor above extends the contexts of the floors it stands on with
// its own state (GraphicsContext, UiContext, ConfigContext, ...; the program is the top one),
// so a function takes the floor it works on and cannot reach the state of the floors above or
// beside it, and a caller holding more passes what it holds. Where two floors stand side by
// side on one (the editors and the traces on the link), that one is a virtual base.
struct StoreContext {
  explicit StoreContext(Machine& m) : machine(m), screen(m) {}
  // Callbacks installed by higher floors refer to the object: it stays where it was made.
  StoreContext(const StoreContext&) = delete;
  StoreContext& operator=(const StoreContext&) = delete;

  Machine& machine;
  ScreenLib screen;
  ExtendedMemoryStore xms;
  // True while the text screen is shown, false while the graphics screen is active; the
  // store's driver error report switches to the text screen.
  bool textScreenActive = true;
  // Lines written just before the program ends (the driver error report among them);
  // repeated on standard error once the screen has been handed back, so that they stay
  // readable.
  std::vector<std::string> finalMessages;
};

// Writes a line on the screen that the user must still be able to read after the program
// has ended: it also goes to the final messages.
void WriteFinalLine(StoreContext& d, const std::string& line);

}  // namespace durnax
