#include "link/resync.h"

#include <algorithm>
#include <cstdint>

#include "link/config_upload.h"
#include "link/link_context.h"
#include "link/parameter_exchange.h"
#include "link/transactions.h"
#include "protocol/commands.h"
#include "ui/screen.h"

namespace durnax {

namespace {

// About 2 s, then twice as long each time up to about a minute.
constexpr std::uint32_t kFirstRetryPauseTicks = 36;
constexpr std::uint32_t kLongestRetryPauseTicks = 1092;

// A converter that answers now and then (a noisy line, a busy PC) would otherwise stay
// unread for good, its values shown through whatever tables were there.
void ScheduleRetry(LinkContext& d) {
  Configuration& c = d.config;
  c.configRetryPause = c.configRetryPause == 0
                           ? kFirstRetryPauseTicks
                           : std::min(2 * c.configRetryPause, kLongestRetryPauseTicks);
  c.configRetryDue = d.machine.yieldBiosTicks() + c.configRetryPause;
  DrawHeaderLine(d);
}

bool RetryWaiting(LinkContext& d) {
  const Configuration& c = d.config;
  return c.configRetryPause != 0 &&
         static_cast<std::int32_t>(d.machine.yieldBiosTicks() - c.configRetryDue) < 0;
}

}  // namespace

void Resync(LinkContext& d) {
  Configuration& c = d.config;
  if (c.linkSilent) {
    SetCommand(d, command::kWake);
    if (c.transmissionState != 0) SendOnly(d);
    c.sendFastMode = false;
    return;
  }
  if (RetryWaiting(d)) return;
  if (!CheckToolVersion(d)) {
    // No answer is no refusal: only a tool version the converter named ends the attempts.
    if (d.link.transactionFailed) {
      ScheduleRetry(d);
      return;
    }
    c.configRetryPause = 0;
    c.resyncPending = false;
    return;
  }
  const std::string before = c.configName;
  ReadVersion(d);
  if (c.configName != before || c.configIncomplete) ReadConfiguration(d);
  if (c.configName.empty()) {
    // The version never came: the tables are still those of the name before.
    c.configName = before;
    c.configIncomplete = true;
  }
  if (c.configIncomplete) {
    ScheduleRetry(d);
    return;
  }
  ReadAllParameters(d);
  c.configRetryPause = 0;
  c.resyncPending = false;
  if (c.transmissionState == 1) c.transmissionState = 0;
  DrawHeaderLine(d);
}

}  // namespace durnax
