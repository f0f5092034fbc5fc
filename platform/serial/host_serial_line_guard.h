#pragma once
#include <linux/serial.h>
#include <termios.h>

#include <string>

namespace durnax {

// How a serial device was set before the program took it: its termios settings, the
// driver's flags (low latency) and an adapter's latency timer. Put back when the line
// closes, and from the restore registry's signal handlers (restore_actions.h) when the program
// dies with the line open, so that neither the adapter nor the system keeps the program's
// settings.
class SerialLineGuard {
 public:
  // Records the device's settings now; `latencyTimer` is the adapter's sysfs file (or
  // empty), whose value is read here.
  SerialLineGuard(int fd, const std::string& latencyTimer);
  ~SerialLineGuard();
  SerialLineGuard(const SerialLineGuard&) = delete;
  SerialLineGuard& operator=(const SerialLineGuard&) = delete;

  // Puts the recorded settings back (once).
  void restore();

 private:
  int slot_ = -1;
};

}  // namespace durnax
