#pragma once
#include <functional>
#include <string>

#include "graphics/graphics_context.h"
#include "ui/ui_state.h"

namespace durnax {

// What the program does while a screen waits for a key, beyond the screen itself: link
// supervision and re-synchronisation, the trace ring in debug mode, the status indicator.
// The floors that own that work lie above the screens, so the program installs it at
// start-up; a duty not installed does nothing.
struct IdleDuties {
  // One round of the background work.
  std::function<void()> poll;
  // The link waits for re-synchronisation, and one step of it (at most every 5 ticks).
  std::function<bool()> recoveryPending;
  std::function<void()> recoveryStep;
  // The status indicator alone, for a box that waits for its key itself.
  std::function<void()> drawStatus;
};

// The screens' floor: windows, keys, menus, boxes, the line editor and the help viewer.
struct UiContext : GraphicsContext {
  using GraphicsContext::GraphicsContext;

  UiState ui;
  IdleDuties idle;
  // The right part of the title line: the project and the converter version it belongs to.
  // Set by the configuration floor; empty without one.
  std::function<std::string()> headerText;
};

}  // namespace durnax
