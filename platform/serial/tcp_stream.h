#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace durnax {

// A non-blocking TCP connection: bytes written are queued and flushed as the socket takes
// them; reads return what has arrived. A failed or closed connection turns `open()` false.
class TcpStream {
 public:
  TcpStream() = default;
  explicit TcpStream(int fd);  // takes an accepted socket
  ~TcpStream();
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;
  TcpStream(TcpStream&& other) noexcept;
  TcpStream& operator=(TcpStream&& other) noexcept;

  // Starts connecting to host:port (numeric or resolvable name). False with a reason when
  // the attempt fails at once; otherwise the connection completes in the background.
  bool connect(const std::string& host, std::uint16_t port, std::string& error);
  // True once connected (checks a pending connect); false while connecting or closed.
  bool connected(std::string* error = nullptr);
  bool open() const { return fd_ >= 0; }
  void close();

  // Appends what has arrived; false when the peer closed the connection or it failed.
  bool read(std::vector<std::uint8_t>& out);
  // Queues bytes and sends as much as the socket takes; false when the connection failed.
  bool write(const std::uint8_t* data, std::size_t size);
  bool flush();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool connecting_ = false;
  std::vector<std::uint8_t> outgoing_;
};

// A listening socket for one client at a time.
class TcpListener {
 public:
  ~TcpListener();
  // Pre: host is a numeric address such as 127.0.0.1. Port 0 picks a free port.
  bool listen(const std::string& host, std::uint16_t port, std::string& error);
  // The next waiting client (fd >= 0), or -1 when none waits.
  int accept();
  std::uint16_t port() const { return port_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// "HOST:PORT" split; false when the port is missing or not 1..65535.
bool SplitHostPort(const std::string& text, std::string& host, std::uint16_t& port);

}  // namespace durnax
