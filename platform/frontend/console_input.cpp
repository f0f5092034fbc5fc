#include "platform/frontend/console_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace durnax {
namespace {

bool InBackground() {
  return ::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) != ::getpgrp();
}

}  // namespace

ConsoleInput::ConsoleInput() {
  // Sent to the background between a look and a read, the program gets an error from the
  // read rather than being stopped.
  std::signal(SIGTTIN, SIG_IGN);
}

int ConsoleInput::fd() const {
  return open_ && !InBackground() ? STDIN_FILENO : -1;
}

std::string ConsoleInput::take() {
  std::string bytes;
  if (fd() < 0) return bytes;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return bytes;
  if ((p.revents & POLLNVAL) != 0) {
    open_ = false;
    return bytes;
  }
  char buffer[256];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n > 0) {
    bytes.assign(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EIO)) {
    open_ = false;
  }
  return bytes;
}

}  // namespace durnax
