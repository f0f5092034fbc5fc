#pragma once
#include <cstdint>

#include "config/config_context.h"
#include "store/store_context.h"
#include "tests/harness/screen_fixture.h"
#include "ui/ui_context.h"

namespace durnax::testing {

// One floor's start-up, as the program does it for that floor and the floors below: the
// extended memory driver found (store); the text user interface and the graphics screen
// prepared (ui); the configuration tables initialised (config).
void StartFloor(StoreContext& d);
void StartFloor(UiContext& d);
void StartFloor(ConfigContext& d);

// One floor's context alone on a machine, started as the program starts that floor, without
// the floors above it and without the duties the program installs for them: a floor shown to
// work here needs nothing from above.
template <class Context>
class FloorFixture : public ScreenFixture {
 public:
  explicit FloorFixture(std::uint32_t xmsKb = 16384) : ScreenFixture(xmsKb), context_(machine()) {
    StartFloor(context_);
  }

  Context& d() { return context_; }

 private:
  Context context_;
};

using StoreFixture = FloorFixture<StoreContext>;
using UiFloorFixture = FloorFixture<UiContext>;
using ConfigFixture = FloorFixture<ConfigContext>;

}  // namespace durnax::testing
