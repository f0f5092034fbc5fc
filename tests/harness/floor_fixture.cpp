/*
 * Starts each floor's context by first starting the floor beneath it through a cast to that base
 * context, then doing the floor's own start-up. Store is the bottom floor, and graphics and ui
 * each build on it directly. Config builds on ui and link on config. Trace and editors each build
 * on link, so each step finds the floors below already started.
 */
#include "tests/harness/floor_fixture.h"

#include "config/configuration.h"
#include "editors/display_editor.h"
#include "editors/parameter_editor.h"
#include "graphics/graphics_screen.h"
#include "link/receive_interrupt.h"
#include "store/xms_store.h"
#include "trace/pc_timer.h"
#include "trace/trace_files.h"
#include "ui/windows.h"

namespace durnax::testing {

void StartFloor(StoreContext& d) {
  // The store is reset and the screen cleared before the driver is detected.
  XmsReset(d);
  d.screen.clrScr();
  XmsDetect(d);
}

void StartFloor(GraphicsContext& d) {
  StartFloor(static_cast<StoreContext&>(d));
  PrepareGraphics(d);
}

// The screen-save block is taken before the graphics screen is prepared, as the program does.
void StartFloor(UiContext& d) {
  StartFloor(static_cast<StoreContext&>(d));
  InitTextUserInterface(d);
  PrepareGraphics(d);
}

void StartFloor(ConfigContext& d) {
  // The configuration tables are initialised before the ui floor beneath starts.
  InitConfiguration(d.config);
  StartFloor(static_cast<UiContext&>(d));
}

void StartFloor(LinkContext& d) {
  StartFloor(static_cast<ConfigContext&>(d));
  ResetReceiveState(d.link);
}

void StartFloor(TraceContext& d) {
  StartFloor(static_cast<LinkContext&>(d));
  // The store size is set before the trace sets are loaded.
  d.traceStore.sizeKb = 1024;
  LoadTraceSetFiles(d);
  TimerReset(d);
}

void StartFloor(EditorContext& d) {
  // The editors build on the link floor, not the trace floor, so no trace sets are read for them.
  StartFloor(static_cast<LinkContext&>(d));
  ResetDisplayEditorState(d);
  ResetParameterEditorState(d);
}

}  // namespace durnax::testing
