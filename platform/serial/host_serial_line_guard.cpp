/*
 * Keeps a copy of each guarded serial line's termios settings, driver serial flags and latency
 * timer value in static slots, so that either the guard itself or a restore action run from a
 * signal handler can put them back. The constructor fills a free slot and arms it last. restore,
 * also called by the destructor, disarms the slot and removes the action.
 */
#include "platform/serial/host_serial_line_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/frontend/restore_actions.h"

namespace durnax {
namespace {

// At most four lines are guarded at once; a fifth guard gets no slot and does nothing.
constexpr int kSlots = 4;

// Signal handlers reach only static storage, so the saved settings live here.
struct Saved {
  volatile sig_atomic_t armed = 0;
  int fd = -1;
  termios tio{};
  bool haveSerial = false;
  serial_struct serial{};
  char latencyPath[256] = {};
  char latencyValue[16] = {};
  std::size_t latencyLength = 0;
};

struct Guards {
  Saved slots[kSlots];
  int restoreHandles[kSlots] = {-1, -1, -1, -1};
};

Guards& TheGuards() {
  static Guards guards;
  return guards;
}

// Async-signal-safe.
void RestoreSlot(Saved& s) {
  if (!s.armed) return;
  // Disarmed before restoring, so whichever of the guard and a signal handler comes second finds
  // nothing left to do.
  s.armed = 0;
  tcsetattr(s.fd, TCSANOW, &s.tio);
  if (s.haveSerial) ioctl(s.fd, TIOCSSERIAL, &s.serial);
  if (s.latencyLength > 0) {
    const int out = open(s.latencyPath, O_WRONLY | O_CLOEXEC);
    if (out >= 0) {
      if (write(out, s.latencyValue, s.latencyLength) < 0) {
        // Nothing more can be done from here.
      }
      close(out);
    }
  }
}

void RestoreFromSignal(void* slot) {
  RestoreSlot(*static_cast<Saved*>(slot));
}

}  // namespace

SerialLineGuard::SerialLineGuard(int fd, const std::string& latencyTimer) {
  Guards& g = TheGuards();
  for (int i = 0; i < kSlots; ++i) {
    if (!g.slots[i].armed) {
      slot_ = i;
      break;
    }
  }
  if (slot_ < 0) return;
  Saved& s = g.slots[slot_];
  // Zeroing the slot leaves latencyPath terminated after the copied name, which open needs.
  s = Saved{};
  s.fd = fd;
  if (tcgetattr(fd, &s.tio) != 0) return;
  s.haveSerial = ioctl(fd, TIOCGSERIAL, &s.serial) == 0;
  if (!latencyTimer.empty() && latencyTimer.size() < sizeof s.latencyPath) {
    std::ifstream in(latencyTimer);
    std::string value;
    // The value and its newline must fit with a byte to spare; e.g. "16" is kept as "16\n" with
    // length 3.
    if (in >> value && value.size() + 1 < sizeof s.latencyValue) {
      std::copy(latencyTimer.begin(), latencyTimer.end(), s.latencyPath);
      value += '\n';
      std::copy(value.begin(), value.end(), s.latencyValue);
      s.latencyLength = value.size();
    }
  }
  // Armed only after every field is written, so a signal handler never restores a half-filled
  // slot.
  s.armed = 1;
  g.restoreHandles[slot_] = AddRestoreAction(RestoreFromSignal, &s);
}

SerialLineGuard::~SerialLineGuard() {
  restore();
}

void SerialLineGuard::restore() {
  if (slot_ < 0) return;
  Guards& g = TheGuards();
  RestoreSlot(g.slots[slot_]);
  RemoveRestoreAction(g.restoreHandles[slot_]);
  g.restoreHandles[slot_] = -1;
  slot_ = -1;
}

}  // namespace durnax
