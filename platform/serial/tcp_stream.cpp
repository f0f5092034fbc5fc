/*
 * Wraps POSIX sockets in non-blocking form. TcpStream owns one descriptor: connect() starts a
 * connection that connected() completes later, read() drains what has arrived, and write() queues
 * bytes in outgoing_ until flush() can send them. Any failure closes the descriptor, and callers
 * see that through open(). Moves hand the descriptor over and leave -1 behind, so only one object
 * closes it. TcpListener binds an IPv4 address and accepts without waiting.
 */
#include "platform/serial/tcp_stream.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/real6/number_text.h"

namespace durnax {
namespace {

// Non-blocking mode makes connect, recv and send return at once with EINPROGRESS or EAGAIN instead
// of waiting. TCP_NODELAY sends small writes at once rather than holding them to gather more.
void MakeNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

bool SplitHostPort(const std::string& text, std::string& host, std::uint16_t& port) {
  // The last colon splits, so the host may hold colons itself: "::1:8080" gives host "::1" and
  // port 8080. A leading colon means an empty host.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::uint16_t number = 0;
  if (!ParseDecimalInteger(std::string_view(text).substr(colon + 1), number) || number == 0)
    return false;
  host = text.substr(0, colon);
  port = number;
  return true;
}

TcpStream::TcpStream(int fd) : fd_(fd) {
  if (fd_ >= 0) MakeNonBlocking(fd_);
}

TcpStream::~TcpStream() {
  close();
}

TcpStream::TcpStream(TcpStream&& o) noexcept
    : fd_(o.fd_), connecting_(o.connecting_), outgoing_(std::move(o.outgoing_)) {
  // At -1, the source's destructor and close() leave the moved socket alone.
  o.fd_ = -1;
}

TcpStream& TcpStream::operator=(TcpStream&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    connecting_ = o.connecting_;
    outgoing_ = std::move(o.outgoing_);
    o.fd_ = -1;
  }
  return *this;
}

void TcpStream::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connecting_ = false;
  outgoing_.clear();
}

bool TcpStream::connect(const std::string& host, std::uint16_t port, std::string& error) {
  close();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0 || !found) {
    error = "cannot resolve " + host + ": " + gai_strerror(rc);
    return false;
  }
  fd_ = socket(found->ai_family, SOCK_STREAM, 0);
  if (fd_ < 0) {
    error = std::string("cannot create a socket: ") + std::strerror(errno);
    freeaddrinfo(found);
    return false;
  }
  MakeNonBlocking(fd_);
  const int c = ::connect(fd_, found->ai_addr, found->ai_addrlen);
  freeaddrinfo(found);
  // A non-blocking connect may finish at once, and then connecting_ stays false.
  if (c == 0) return true;
  if (errno == EINPROGRESS) {
    connecting_ = true;
    return true;
  }
  // The message is built before close(), because its ::close could change errno.
  error = "cannot connect to " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
  close();
  return false;
}

bool TcpStream::connected(std::string* error) {
  if (fd_ < 0) return false;
  if (!connecting_) return true;
  pollfd p{fd_, POLLOUT, 0};
  // A zero timeout only peeks: no event yet means the connect is still pending, so this returns
  // false without closing.
  if (::poll(&p, 1, 0) <= 0) return false;
  int err = 0;
  socklen_t len = sizeof err;
  getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
  if (err != 0) {
    if (error) *error = std::strerror(err);
    close();
    return false;
  }
  connecting_ = false;
  return true;
}

bool TcpStream::read(std::vector<std::uint8_t>& out) {
  // While connecting there is nothing to read, but the stream is alive, so only a closed stream
  // gives false.
  if (fd_ < 0 || connecting_) return fd_ >= 0;
  std::uint8_t buf[4096];
  for (;;) {
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n > 0) {
      out.insert(out.end(), buf, buf + n);
      // A short read took all there was: another would only find the socket empty.
      if (static_cast<std::size_t>(n) < sizeof buf) return true;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0 && errno == EINTR) continue;
    // A recv result of 0 means the peer closed; that and any other error close the stream.
    close();
    return false;
  }
}

bool TcpStream::write(const std::uint8_t* data, std::size_t size) {
  if (fd_ < 0) return false;
  // Bytes queued while connecting wait here until a flush after connected() has finished the
  // connect.
  outgoing_.insert(outgoing_.end(), data, data + size);
  return flush();
}

bool TcpStream::flush() {
  if (fd_ < 0) return false;
  if (connecting_) return true;
  while (!outgoing_.empty()) {
    // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = ::send(fd_, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      // A partial send removes only the sent prefix, and the rest stays queued.
      outgoing_.erase(outgoing_.begin(), outgoing_.begin() + n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0 && errno == EINTR) continue;
    close();
    return false;
  }
  return true;
}

TcpListener::~TcpListener() {
  if (fd_ >= 0) ::close(fd_);
}

bool TcpListener::listen(const std::string& host, std::uint16_t port, std::string& error) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
    error = "not a numeric IPv4 address: " + host;
    return false;
  }
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd_, 1) != 0) {
    error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
  }
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL, 0) | O_NONBLOCK);
  socklen_t len = sizeof addr;
  // With port 0 the kernel chose the port, and getsockname reads it back for port().
  getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

int TcpListener::accept() {
  if (fd_ < 0) return -1;
  // The listener is non-blocking, so with no client waiting this returns -1 at once.
  return ::accept(fd_, nullptr, nullptr);
}

}  // namespace durnax
