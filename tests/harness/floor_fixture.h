#pragma once
#include <cstdint>

#include "config/config_context.h"
#include "editors/editor_context.h"
#include "graphics/graphics_context.h"
#include "link/link_context.h"
#include "store/store_context.h"
#include "tests/harness/screen_fixture.h"
#include "trace/trace_context.h"
#include "ui/ui_context.h"

namespace durnax::testing {

// One floor's start-up, as the program does it for that floor and the floors below: the
// extended memory driver found (store); the graphics screen prepared (graphics); the text
// user interface and the graphics screen prepared (ui); the configuration tables initialised
// (config); no frame received (link); the trace sets read and the PC timer reset, the
// store's size as the program sets it but no store taken (trace); both editors' state reset
// (editors).
void StartFloor(StoreContext& d);
void StartFloor(GraphicsContext& d);
void StartFloor(UiContext& d);
void StartFloor(ConfigContext& d);
void StartFloor(LinkContext& d);
void StartFloor(TraceContext& d);
void StartFloor(EditorContext& d);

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
using GraphicsFixture = FloorFixture<GraphicsContext>;
using UiFloorFixture = FloorFixture<UiContext>;
using ConfigFixture = FloorFixture<ConfigContext>;
// The link floor's; LinkFixture is the whole program with a line open.
using LinkFloorFixture = FloorFixture<LinkContext>;
using TraceFixture = FloorFixture<TraceContext>;
using EditorFixture = FloorFixture<EditorContext>;

}  // namespace durnax::testing
