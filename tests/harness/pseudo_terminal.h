#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <tuple>

namespace durnax::testing {

// A pseudo-terminal pair standing in for a terminal or a serial device; the master is closed
// at the end.
struct PseudoTerminal {
  PseudoTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && (grantpt(master) != 0 || unlockpt(master) != 0)) {
      close(master);
      master = -1;
    }
    if (master >= 0) slave = ptsname(master);
  }
  ~PseudoTerminal() {
    if (master >= 0) close(master);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  int master = -1;
  std::string slave;
};

// The settings of a terminal line that tell raw from cooked.
inline std::tuple<tcflag_t, tcflag_t, tcflag_t> TerminalMode(const std::string& device) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(fd, &t);
  close(fd);
  return {t.c_iflag, t.c_cflag & ~static_cast<tcflag_t>(CBAUD | CIBAUD), t.c_lflag};
}

}  // namespace durnax::testing
