/*
 * Compares the receive-interrupt count with the previous tick's: no change marks the link silent
 * and revives the UART; otherwise the count is remembered.
 */
#include "link/link_watchdog.h"

#include "link/link_context.h"
#include "link/uart_driver.h"

namespace durnax {

void LinkWatchdogTick(LinkContext& d) {
  LinkState& l = d.link;
  if (l.rxInterruptCount == l.LastReceiveCount) {
    d.config.linkSilent = true;
    d.config.resyncPending = true;
    d.config.sendFastMode = false;
    UartRecover(d);
  } else {
    d.config.linkSilent = false;
    l.LastReceiveCount = l.rxInterruptCount;
  }
}

}  // namespace durnax
