#include "link/resync.h"

#include "link/config_upload.h"
#include "link/link_context.h"
#include "link/parameter_exchange.h"
#include "link/transactions.h"
#include "protocol/commands.h"
#include "ui/screen.h"

namespace durnax {

void Resync(LinkContext& d) {
  Configuration& c = d.config;
  if (c.linkSilent) {
    SetCommand(d, command::kWake);
    if (c.transmissionState != 0) SendOnly(d);
    c.sendFastMode = false;
    return;
  }
  if (CheckToolVersion(d)) {
    const std::string before = c.configName;
    ReadVersion(d);
    if (c.configName != before || c.configIncomplete) ReadConfiguration(d);
    ReadAllParameters(d);
    c.resyncPending = false;
    if (c.transmissionState == 1) c.transmissionState = 0;
    DrawHeaderLine(d);
  } else {
    c.resyncPending = false;
  }
}

}  // namespace durnax
