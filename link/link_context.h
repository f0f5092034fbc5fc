#pragma once
#include "config/config_context.h"
#include "link/link_state.h"

namespace durnax {

// The converter link over the configuration it fills.
struct LinkContext : ConfigContext {
  using ConfigContext::ConfigContext;

  LinkState link;
};

}  // namespace durnax
