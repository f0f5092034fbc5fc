#pragma once
#include <string>
#include <vector>

#include "app/app_state.h"
#include "config/configuration.h"
#include "editors/parameter_editor_state.h"
#include "graphics/graphics_state.h"
#include "link/link_state.h"
#include "platform/machine.h"
#include "platform/screen_lib.h"
#include "store/xms_store.h"
#include "trace/pc_timer.h"
#include "trace/trace_store_state.h"
#include "ui/ui_state.h"

namespace durnax {

// The program: the machine it runs on and the state of every subsystem. Functions of the
// subsystems take it by reference; tests build a fresh one for every case.
struct Durnax {
  Durnax(Machine& machine, std::vector<std::string> arguments);

  Machine& machine;
  ScreenLib screen;
  std::vector<std::string> arguments;

  ExtendedMemoryStore xms;
  Configuration config;
  UiState ui;
  GraphicsState graphics;
  LinkState link;
  PcTimerState pcTimer;
  TraceStoreState traceStore;
  AppState app;
  ParameterEditorState parameterEditor;
};

}  // namespace durnax
