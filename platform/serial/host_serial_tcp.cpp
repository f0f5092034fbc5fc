/*
 * Runs the TCP link. Each poll first lets maintain check, drop or retry the connection. It then
 * turns received [status, byte] pairs into line characters, which the arrival clock stamps.
 */
#include "platform/serial/host_serial_tcp.h"

#include <cctype>

namespace durnax {

TcpSerialBackend::TcpSerialBackend(std::string host, std::uint16_t port)
    : host_(std::move(host)), port_(port) {}

std::string TcpSerialBackend::name() const {
  return "tcp:" + host_ + ":" + std::to_string(port_);
}

bool TcpSerialBackend::configure(const LineSettings& settings) {
  arrivals_.setCharacterTime(CharacterTime(settings));
  return true;
}

std::string TcpSerialBackend::address() const {
  return host_ + ":" + std::to_string(port_);
}

void TcpSerialBackend::reportOnce(const std::string& text) {
  if (reported_) return;
  setError(text);
  setNotice(text);
  reported_ = true;
}

void TcpSerialBackend::maintain(Micros now) {
  std::string reason;
  if (stream_.open()) {
    if (stream_.connected(&reason)) {
      // Newly up: a later loss may be reported again.
      if (!wasConnected_) reported_ = false;
      wasConnected_ = true;
      setError({});
      return;
    }
    if (stream_.open()) return;  // still connecting
  }
  if (wasConnected_) {
    wasConnected_ = false;
    // Half a pair from the lost connection must not pair with the new connection's first byte.
    pending_.clear();
    reportOnce("Connection to " + address() + " lost");
  }
  if (!reason.empty()) reportOnce("Cannot connect to " + address() + ": " + reason);
  // lastAttempt_ starts one interval back, so the first attempt is made at once.
  if (now - lastAttempt_ < kReconnectInterval) return;
  lastAttempt_ = now;
  std::string error;
  if (!stream_.connect(host_, port_, error)) {
    if (!error.empty()) error[0] = static_cast<char>(std::toupper(error[0]));
    reportOnce(error);
  }
}

void TcpSerialBackend::send(std::uint8_t byte, Micros) {
  if (stream_.connected()) stream_.write(&byte, 1);
}

void TcpSerialBackend::poll(Micros now, std::vector<LineChar>& out) {
  const std::size_t firstRead = out.size();
  maintain(now);
  // Asked again here, a connection that failed meanwhile would lose its reason.
  if (wasConnected_) {
    stream_.flush();
    if (stream_.read(pending_)) {
      std::size_t i = 0;
      // Only whole pairs are taken; e.g. 5 bytes give 2 characters, and the last byte waits in
      // pending_ for its partner.
      for (; i + 1 < pending_.size(); i += 2) out.push_back({now, pending_[i], pending_[i + 1]});
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // A failed read is checked at once, so a dropped connection is noticed in this same poll.
      maintain(now);
    }
  }
  arrivals_.stamp(now, out, firstRead);
}

}  // namespace durnax
