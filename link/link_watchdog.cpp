#include "link/link_watchdog.h"

#include "app/durnax.h"
#include "link/uart_driver.h"

namespace durnax {

void LinkWatchdogTick(Durnax& d) {
  PcTimerState& t = d.pcTimer;
  if (d.link.rxInterruptCount == t.LastReceiveCount) {
    d.config.linkSilent = true;
    d.config.resyncPending = true;
    d.config.sendFastMode = false;
    UartRecover(d);
  } else {
    d.config.linkSilent = false;
    t.LastReceiveCount = d.link.rxInterruptCount;
  }
}

}  // namespace durnax
