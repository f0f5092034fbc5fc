#include "tests/harness/floor_fixture.h"

#include "config/configuration.h"
#include "graphics/graphics_screen.h"
#include "store/xms_store.h"
#include "ui/windows.h"

namespace durnax::testing {

void StartFloor(StoreContext& d) {
  XmsReset(d);
  d.screen.clrScr();
  XmsDetect(d);
}

void StartFloor(UiContext& d) {
  StartFloor(static_cast<StoreContext&>(d));
  InitTextUserInterface(d);
  PrepareGraphics(d);
}

void StartFloor(ConfigContext& d) {
  InitConfiguration(d.config);
  StartFloor(static_cast<UiContext&>(d));
}

}  // namespace durnax::testing
