#pragma once
#include "config/configuration.h"
#include "ui/ui_context.h"

namespace durnax {

// The configuration tables with the screens below them: files, settings, file operations.
struct ConfigContext : UiContext {
  explicit ConfigContext(Machine& m) : UiContext(m) {
    headerText = [this] { return HeaderText(config); };
  }

  Configuration config;
};

}  // namespace durnax
