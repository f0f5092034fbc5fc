#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/pc/frontend.h"
#include "platform/pc/serial_backend.h"

namespace durnax {

class Machine;

// Standard I/O addresses of the two serial ports and the interrupt controller.
namespace uart_ports {
constexpr std::uint16_t kCom1Base = 0x3F8;
constexpr std::uint16_t kCom2Base = 0x2F8;
constexpr std::uint16_t kPicCommand = 0x20;
constexpr std::uint16_t kPicMask = 0x21;
constexpr std::uint8_t kEndOfInterrupt = 0x20;
// Register offsets from the base.
constexpr std::uint16_t kData = 0;             // RBR / THR, divisor low byte while DLAB
constexpr std::uint16_t kInterruptEnable = 1;  // IER, divisor high byte while DLAB
constexpr std::uint16_t kInterruptId = 2;
constexpr std::uint16_t kLineControl = 3;
constexpr std::uint16_t kModemControl = 4;
constexpr std::uint16_t kLineStatus = 5;
constexpr std::uint16_t kModemStatus = 6;
constexpr std::uint16_t kScratch = 7;
// Bits.
constexpr std::uint8_t kLcrDlab = 0x80;
constexpr std::uint8_t kMcrDtr = 0x01;
constexpr std::uint8_t kMcrRts = 0x02;
constexpr std::uint8_t kMcrOut2 = 0x08;
constexpr std::uint8_t kIerReceive = 0x01;
constexpr std::uint8_t kIerTransmit = 0x02;
constexpr std::uint8_t kIerLineStatus = 0x04;
constexpr std::uint8_t kLsrThrEmpty = 0x20;
constexpr std::uint8_t kLsrTransmitterEmpty = 0x40;
}  // namespace uart_ports

// An 8250/16450 UART at base 0x3F8 (IRQ 4) or 0x2F8 (IRQ 3), with the mask and command
// ports of the interrupt controller, as the program's driver reaches them through inb and
// outb. The line behind it is a SerialBackend.
//
// Receiving: characters come from the backend with their arrival times and line status.
// At its arrival time a character enters the receive buffer register (an unread previous
// one is lost, and the overrun bit is set); reading the line status register then gives the
// status that came with it (error bits are cleared by that read), reading the receive
// buffer register takes the byte. The interrupt line follows the interrupt enable register
// (received data, line status, transmitter empty) gated by OUT2 of the modem control
// register; the interrupt controller takes its rising edge and calls the registered
// handler on the program's thread (from the machine's yield points) once the port's mask
// bit in port 0x21 is clear. The handler is expected to read the status and the byte.
//
// Sending: a byte written to the transmit holding register goes to the shift register when
// it is free; each character occupies the line for its character time (11 bit times for
// 8 data bits, a parity bit and a stop bit), and the transmitter-empty bits of the line
// status register show it. Every byte goes to the backend at the moment it starts.
//
// The line settings (baud rate = 115200 / divisor, data bits, stop bits, parity) are handed
// to the backend whenever they change while the divisor latch is closed.
class Uart : public InterruptSource {
 public:
  // The UART registers itself with the machine as an interrupt source. backend may be null:
  // the line is then unconnected and silent.
  Uart(Machine& machine, std::unique_ptr<SerialBackend> backend,
       std::uint16_t base = uart_ports::kCom1Base);
  ~Uart() override;
  Uart(const Uart&) = delete;
  Uart& operator=(const Uart&) = delete;

  // Port access as the driver does it. Ports outside base..base+7, 0x20 and 0x21 read 0xFF
  // and ignore writes. A foreground read of the line status register is a yield point
  // (busy-wait loops on it let time move and interrupts come); nothing else yields.
  void outb(std::uint16_t port, std::uint8_t value);
  std::uint8_t inb(std::uint16_t port);

  // The handler of the port's interrupt (vector 0x0C for IRQ 4, 0x0B for IRQ 3).
  void setInterruptHandler(std::function<void()> handler);
  void clearInterruptHandler() { handler_ = nullptr; }
  bool hasInterruptHandler() const { return static_cast<bool>(handler_); }

  // Moves the UART to another base (0x3F8 or 0x2F8), as choosing another port would.
  void setBase(std::uint16_t base);
  std::uint16_t base() const { return base_; }
  // The interrupt controller's mask bit of this port: 0x10 for IRQ 4, 0x08 for IRQ 3.
  std::uint8_t picMaskBit() const { return base_ == uart_ports::kCom2Base ? 0x08 : 0x10; }

  // The backend: replaced (for example after a failed open) or inspected.
  void attachBackend(std::unique_ptr<SerialBackend> backend);
  SerialBackend* backend() { return backend_.get(); }

  // The settings derived from the registers.
  LineSettings lineSettings() const;
  std::uint16_t divisor() const { return divisor_; }

  // The interrupt controller's state: mask register (0xB8 at start, as after a DOS boot:
  // timer and keyboard enabled, serial ports masked) and the number of end-of-interrupt
  // commands seen.
  std::uint8_t picMask() const { return picMask_; }
  std::uint32_t endOfInterrupts() const { return eoiCount_; }

  long long nextEventTime() const override;
  int inputFd() const override { return backend_ ? backend_->inputFd() : -1; }
  void fire(Machine&) override;

 private:
  void pollBackend(Micros now) const;
  void updateTransmitter(Micros now);
  void applySettings();
  bool lineLevel() const;
  void updateInterruptLine(Micros now);
  bool deliverable() const;
  void deliver();
  std::uint8_t readLineStatus(Micros now);
  std::uint8_t readInterruptId();

  Machine& machine_;
  std::unique_ptr<SerialBackend> backend_;
  std::uint16_t base_;
  std::function<void()> handler_;

  // Registers.
  std::uint16_t divisor_ = 12;
  std::uint8_t ier_ = 0;
  std::uint8_t lcr_ = 0x03;
  std::uint8_t mcr_ = 0;
  std::uint8_t scratch_ = 0;
  std::uint8_t rbr_ = 0;
  std::uint8_t rxStatus_ = 0;  // data ready and error bits of the receive side
  bool threPending_ = false;   // transmitter-empty interrupt not yet acknowledged
  LineSettings applied_{};
  bool settingsApplied_ = false;

  // Transmitter: the shift register is busy until shiftEnd_; a byte may wait in the THR.
  Micros shiftEnd_ = 0;
  bool thrFull_ = false;
  std::uint8_t thr_ = 0;

  // Interrupt controller.
  std::uint8_t picMask_ = 0xB8;
  std::uint32_t eoiCount_ = 0;
  bool lineHigh_ = false;
  bool requestLatched_ = false;
  bool inService_ = false;  // served, end of interrupt not yet written to port 0x20
  Micros requestTime_ = 0;

  // Characters from the backend not yet arrived (their times lie ahead) or not yet taken.
  mutable std::deque<LineChar> incoming_;
  mutable std::vector<LineChar> scratchChars_;
  mutable Micros lastPoll_ = -1;
};

}  // namespace durnax
