#pragma once
#include "graphics/graphics_state.h"
#include "graphics/xms_picture_store.h"
#include "store/store_context.h"

namespace durnax {

// The graphics screen's floor: its drawing state and the place its pictures are kept while a
// text screen covers them, the program's extended memory store. Whether the text screen is
// shown is the store's flag (its error report switches to text).
struct GraphicsContext : StoreContext {
  explicit GraphicsContext(Machine& m) : StoreContext(m), graphics(m), pictures(*this) {}

  GraphicsState graphics;
  XmsPictureStore pictures;
};

}  // namespace durnax
