/*
 * Provides a scripted serial backend and a fixture that opens the program's port on it or on a
 * named line. ScriptedLine gathers sent bytes into commands of the current command's length and
 * queues the responses, plus an optional periodic stream, in time order. Queued characters are
 * handed out once poll reaches their time. LinkFixture opens the UART at 9600, optionally installs
 * the fast timer, and removes timer then port on destruction.
 */
#include "tests/harness/link_fixture.h"

#include <algorithm>

#include "link/uart_driver.h"
#include "trace/pc_timer.h"

namespace durnax::testing {

void ScriptedLine::send(std::uint8_t byte, Micros time) {
  received_.push_back(static_cast<char>(byte));
  // Bytes accumulate until they reach the length of command_, which refers to the string passed in
  // (the program's current command), so changing that command moves where the next command ends.
  if (received_.size() < command_.size()) return;
  commands.push_back(received_);
  if (respond) {
    // Replies are timed from one character time after the given byte time. For example, a last
    // byte at 10000 gives respond a time of 11146.
    for (const LineChar& c : respond(received_, time + kChar)) add(c);
  }
  received_.clear();
}

void ScriptedLine::poll(Micros now, std::vector<LineChar>& out) {
  // Streaming never starts before streamFrom, even when streamFrom was raised after earlier polls.
  nextStream_ = std::max(nextStream_, streamFrom);
  // Each pass adds one three-character frame starting a character after nextStream_. From 0 with
  // now 5000, frames start at 1146 and 4584. The second frame's characters at 5730 and 6876 stay
  // pending until a later poll reaches them.
  while (streamUntil >= 0 && nextStream_ + kChar <= std::min(now, streamUntil)) {
    const Micros t = nextStream_;
    add({t + kChar, 0x05, 7});
    add({t + 2 * kChar, 0x01, 0x34});
    add({t + 3 * kChar, 0x01, 0x12});
    nextStream_ = t + 3 * kChar;
  }
  // pending_ is kept sorted, so only characters due by now leave, earliest first.
  while (!pending_.empty() && pending_.front().time <= now) {
    out.push_back(pending_.front());
    pending_.pop_front();
  }
}

void ScriptedLine::add(const LineChar& c) {
  // upper_bound places a character after any of equal time, so same-time characters keep the order
  // they were added in.
  auto at = std::upper_bound(pending_.begin(), pending_.end(), c.time,
                             [](Micros t, const LineChar& p) { return t < p.time; });
  pending_.insert(at, c);
}

Micros ScriptedLine::nextArrival() const {
  Micros next = pending_.empty() ? kNeverArrives : pending_.front().time;
  // The stream's next first character counts only while it falls on or before streamUntil. A
  // negative streamUntil means no stream.
  const Micros stream = std::max(nextStream_, streamFrom) + kChar;
  if (streamUntil >= 0 && stream <= streamUntil) next = std::min(next, stream);
  return next;
}

std::vector<LineChar> ScriptedLine::LongReply(Micros from, std::uint8_t header,
                                              const std::vector<std::uint8_t>& payload,
                                              std::uint8_t checksumDelta) {
  std::vector<LineChar> out;
  Micros t = from;
  out.push_back({t += kChar, 0x05, header});
  std::uint8_t sum = 0;
  for (std::uint8_t b : payload) {
    out.push_back({t += kChar, 0x01, b});
    sum = static_cast<std::uint8_t>(sum + b);
  }
  // The checksum is the negated payload sum, so payload plus checksum add to 0 modulo 256, and
  // checksumDelta shifts it by that amount. For example, payload 3,4 gives checksum 249.
  out.push_back({t += kChar, 0x01, static_cast<std::uint8_t>(-sum + checksumDelta)});
  // The next frame's header ends the reply.
  out.push_back({t += kChar, 0x05, 1});
  return out;
}

LinkFixture::LinkFixture(const std::string& line, bool timer) {
  d().link.linkOverride = line;
  open(timer);
}

LinkFixture::LinkFixture(std::function<void(ScriptedLine&)> setUp, bool timer) {
  // The port is opened unconnected first. The scripted backend, which refers to the program's
  // currentCommand, is attached after the open.
  d().link.linkOverride = "none";
  open(timer);
  auto line = std::make_unique<ScriptedLine>(d().link.currentCommand);
  setUp(*line);
  d().link.uart->attachBackend(std::move(line));
}

void LinkFixture::open(bool timer) {
  UartOpen(d(), "COM1", 9600);
  if (timer) TimerInstall(d(), kFastTickDivisor);
}

LinkFixture::~LinkFixture() {
  // The timer is removed before the port closes, the reverse of the order in open.
  TimerRemove(d());
  UartClose(d());
}

sim::SimulatorBackend& LinkFixture::sim() {
  // A dynamic_cast to a reference throws std::bad_cast when the port has some other backend.
  return dynamic_cast<sim::SimulatorBackend&>(*d().link.uart->backend());
}

ScriptedLine& LinkFixture::line() {
  return dynamic_cast<ScriptedLine&>(*d().link.uart->backend());
}

}  // namespace durnax::testing
