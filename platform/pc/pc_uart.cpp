/*
 * Emulates the serial port's registers as the driver reaches them through inb and outb, together
 * with the interrupt controller's mask and end-of-interrupt ports. The machine's scheduler asks
 * nextEventTime for the earliest pending moment and calls fire then. fire finishes due
 * transmissions, moves at most one arrived character from incoming_ into the receive register, and
 * delivers a latched interrupt to the handler. Every port access re-evaluates the interrupt line,
 * and a rising edge latches a request. A request is delivered only while nothing is in service, a
 * handler is set and the port's mask bit is clear.
 */
#include "platform/pc/pc_uart.h"

#include <algorithm>

#include "platform/pc/machine.h"

namespace durnax {

using namespace uart_ports;

Uart::Uart(Machine& machine, std::unique_ptr<SerialBackend> backend, std::uint16_t base)
    : machine_(machine), backend_(std::move(backend)), base_(base) {
  // Paired with the removal in the destructor, so the machine never keeps a pointer to a destroyed
  // UART.
  machine_.addInterruptSource(this);
}

Uart::~Uart() {
  machine_.removeInterruptSource(this);
}

void Uart::setInterruptHandler(std::function<void()> handler) {
  handler_ = std::move(handler);
}

void Uart::setBase(std::uint16_t base) {
  base_ = base;
}

void Uart::attachBackend(std::unique_ptr<SerialBackend> backend) {
  backend_ = std::move(backend);
  // Characters queued from the old backend are dropped, and lastPoll_ = -1 forces the next poll.
  // Clearing settingsApplied_ makes applySettings hand the current settings to the new backend
  // even when they are unchanged; while DLAB is set, this waits for the next line control write.
  incoming_.clear();
  lastPoll_ = -1;
  settingsApplied_ = false;
  if ((lcr_ & kLcrDlab) == 0) applySettings();
}

LineSettings Uart::lineSettings() const {
  LineSettings s;
  // Divisor 0 counts as 65536. For example, 12 gives 9600 baud, 1 gives 115200 and 0 gives 1.
  const std::uint32_t div = divisor_ == 0 ? 65536u : divisor_;
  s.baud = 115200u / div;
  if (s.baud == 0) s.baud = 1;
  s.dataBits = static_cast<std::uint8_t>(5 + (lcr_ & 0x03));
  s.stopBits = (lcr_ & 0x04) ? 2 : 1;
  if ((lcr_ & 0x08) == 0) {
    s.parity = Parity::None;
  } else if (lcr_ & 0x20) {  // stick parity: even select gives space, odd gives mark
    s.parity = (lcr_ & 0x10) ? Parity::Space : Parity::Mark;
  } else {
    s.parity = (lcr_ & 0x10) ? Parity::Even : Parity::Odd;
  }
  return s;
}

void Uart::applySettings() {
  const LineSettings s = lineSettings();
  // Only changed settings reach the backend; the first call after construction or attach always
  // passes.
  if (settingsApplied_ && s == applied_) return;
  applied_ = s;
  settingsApplied_ = true;
  if (backend_) backend_->configure(s);
}

void Uart::pollBackend(Micros now) const {
  // At most one poll per clock value. Backends reporting kNeverArrives are also held to the
  // interval below, except for the first poll after an attach.
  if (!backend_ || now == lastPoll_) return;
  // A real line is read at most every quarter millisecond: a character takes about a
  // millisecond at the usual rates, and every read is a system call.
  constexpr Micros kRealLinePollInterval = 250;
  if (backend_->nextArrival() == SerialBackend::kNeverArrives && lastPoll_ >= 0 &&
      now - lastPoll_ < kRealLinePollInterval)
    return;
  lastPoll_ = now;
  scratchChars_.clear();
  backend_->poll(now, scratchChars_);
  for (const LineChar& c : scratchChars_) incoming_.push_back(c);
}

void Uart::updateTransmitter(Micros now) {
  // A waiting byte starts when the shift register frees, at shiftEnd_ and not at now, so late
  // updates keep exact timing. At 9600 baud with 8N1 (10 bits), shiftEnd_ 1000 becomes 2042.
  while (thrFull_ && shiftEnd_ <= now) {
    const Micros start = shiftEnd_;
    thrFull_ = false;
    shiftEnd_ = start + CharacterTime(lineSettings());
    threPending_ = true;
    if (backend_) backend_->send(thr_, start);
  }
}

bool Uart::lineLevel() const {
  if ((mcr_ & kMcrOut2) == 0) return false;
  if ((ier_ & kIerReceive) && (rxStatus_ & line_status::kDataReady)) return true;
  if ((ier_ & kIerLineStatus) && (rxStatus_ & line_status::kErrorBits)) return true;
  if ((ier_ & kIerTransmit) && threPending_) return true;
  return false;
}

void Uart::updateInterruptLine(Micros now) {
  const bool high = lineLevel();
  // Only a rising edge latches; a second source while the line is already high raises no new
  // request.
  if (high && !lineHigh_) {
    requestLatched_ = true;
    requestTime_ = now;
  } else if (!high) {
    // The controller takes edges; a request withdrawn before it was served is gone.
    requestLatched_ = false;
  }
  lineHigh_ = high;
}

bool Uart::deliverable() const {
  return requestLatched_ && !inService_ && handler_ && (picMask_ & picMaskBit()) == 0;
}

void Uart::deliver() {
  requestLatched_ = false;
  inService_ = true;
  handler_();
}

std::uint8_t Uart::readLineStatus(Micros now) {
  updateTransmitter(now);
  // Only the low five bits (data ready and errors) come from the receive side; the transmitter
  // bits are computed here.
  std::uint8_t v = rxStatus_ & 0x1F;
  if (!thrFull_) v |= kLsrThrEmpty;
  if (!thrFull_ && shiftEnd_ <= now) v |= kLsrTransmitterEmpty;
  // The read clears the error bits but keeps data ready, which may drop a line status interrupt.
  rxStatus_ &= line_status::kDataReady;
  updateInterruptLine(now);
  return v;
}

std::uint8_t Uart::readInterruptId() {
  // Priority: line status, received data, transmitter empty.
  if ((ier_ & kIerLineStatus) && (rxStatus_ & line_status::kErrorBits)) return 0x06;
  if ((ier_ & kIerReceive) && (rxStatus_ & line_status::kDataReady)) return 0x04;
  if ((ier_ & kIerTransmit) && threPending_) {
    threPending_ = false;  // reading the identification acknowledges this source
    return 0x02;
  }
  return 0x01;
}

void Uart::outb(std::uint16_t port, std::uint8_t value) {
  const Micros now = machine_.clock.now();
  // The controller ports are served whatever the base is. Only the end-of-interrupt command ends
  // the service; other commands are ignored.
  if (port == kPicCommand) {
    if (value == kEndOfInterrupt) {
      ++eoiCount_;
      inService_ = false;
    }
    return;
  }
  if (port == kPicMask) {
    picMask_ = value;
    return;
  }
  if (port < base_ || port > base_ + 7) return;
  const bool dlab = (lcr_ & kLcrDlab) != 0;
  switch (port - base_) {
    case kData:
      if (dlab) {
        divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
        break;
      }
      updateTransmitter(now);
      // With the shift register idle, the byte starts at once and the holding register stays
      // empty, so the transmitter-empty source is raised immediately.
      if (!thrFull_ && shiftEnd_ <= now) {
        shiftEnd_ = now + CharacterTime(lineSettings());
        threPending_ = true;
        if (backend_) backend_->send(value, now);
      } else {
        thr_ = value;  // a byte still waiting in the register is lost
        thrFull_ = true;
        threPending_ = false;
      }
      break;
    case kInterruptEnable:
      if (dlab) {
        divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
      } else {
        // Enabling the transmitter interrupt with an empty register raises it at once.
        if ((value & kIerTransmit) && !(ier_ & kIerTransmit) && !thrFull_) threPending_ = true;
        ier_ = value & 0x0F;
      }
      break;
    case kLineControl:
      lcr_ = value;
      // A divisor written under DLAB takes effect only here, once DLAB is cleared.
      if ((lcr_ & kLcrDlab) == 0) applySettings();
      break;
    case kModemControl:
      mcr_ = value & 0x1F;
      break;
    case kScratch:
      scratch_ = value;
      break;
    default:
      break;  // identification, line and modem status are read only
  }
  // Any write can change the line, for example setting OUT2 or enabling a source.
  updateInterruptLine(now);
}

std::uint8_t Uart::inb(std::uint16_t port) {
  if (port == kPicMask) return picMask_;
  if (port == kPicCommand) return 0;
  if (port < base_ || port > base_ + 7) return 0xFF;
  // Inside the handler there is no yield, so a nested interrupt cannot come from polling.
  if (port - base_ == kLineStatus && !machine_.inInterrupt()) machine_.yield();
  const Micros now = machine_.clock.now();
  const bool dlab = (lcr_ & kLcrDlab) != 0;
  std::uint8_t v = 0xFF;
  switch (port - base_) {
    case kData:
      if (dlab) {
        v = static_cast<std::uint8_t>(divisor_);
      } else {
        v = rbr_;
        // The byte stays in rbr_, so a second read returns it again without data ready.
        rxStatus_ &= static_cast<std::uint8_t>(~line_status::kDataReady);
      }
      break;
    case kInterruptEnable:
      v = dlab ? static_cast<std::uint8_t>(divisor_ >> 8) : ier_;
      break;
    case kInterruptId:
      v = readInterruptId();
      break;
    case kLineControl:
      v = lcr_;
      break;
    case kModemControl:
      v = mcr_;
      break;
    case kLineStatus:
      v = readLineStatus(now);
      break;
    case kModemStatus:
      v = 0xB0;
      break;  // CTS, DSR and DCD present: a connected line
    case kScratch:
      v = scratch_;
      break;
    default:
      break;
  }
  updateInterruptLine(now);
  return v;
}

long long Uart::nextEventTime() const {
  const Micros now = machine_.clock.now();
  // pollBackend is const and works on mutable members, so the query can fill incoming_. A
  // deliverable request is due at once, because its time is clamped to zero or later.
  pollBackend(now);
  Micros next = kNever;
  if (requestLatched_ && !inService_ && handler_ && (picMask_ & picMaskBit()) == 0)
    next = std::max<Micros>(requestTime_, 0);
  if (!incoming_.empty()) next = std::min(next, incoming_.front().time);
  if (backend_) next = std::min<Micros>(next, backend_->nextArrival());
  if (thrFull_) next = std::min(next, shiftEnd_);
  return next;
}

// A call either delivers an interrupt or takes one character; a later character needs another
// call, which nextEventTime schedules.
void Uart::fire(Machine&) {
  const Micros now = machine_.clock.now();
  updateTransmitter(now);
  if (deliverable()) {
    deliver();
    updateInterruptLine(now);
    return;
  }
  pollBackend(now);
  if (incoming_.empty() || incoming_.front().time > now) {
    updateInterruptLine(now);
    return;
  }
  const LineChar c = incoming_.front();
  incoming_.pop_front();
  // An unread previous byte is overwritten and marked as overrun.
  if (rxStatus_ & line_status::kDataReady) rxStatus_ |= line_status::kOverrun;
  rbr_ = c.byte;
  rxStatus_ |= static_cast<std::uint8_t>((c.status & 0x1F) | line_status::kDataReady);
  // The request is stamped with the character's arrival time, not with the current time.
  updateInterruptLine(c.time);
  if (deliverable()) {
    deliver();
    updateInterruptLine(now);
  }
}

}  // namespace durnax
