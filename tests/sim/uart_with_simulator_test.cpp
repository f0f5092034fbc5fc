/*
 * Runs the PC UART model on a virtual-time machine, with the serial backend opened from a line
 * name and programmed as the driver does. The interrupt handler records every received byte with
 * its line status. Tests check the stream rate, the parity error that marks each frame header, a
 * command answered through the UART, the line errors from wrong settings, and the reasons
 * OpenSerialBackend gives for lines it cannot open.
 */
#include <gtest/gtest.h>

#include "platform/pc/machine.h"
#include "platform/pc/pc_uart.h"
#include "sim/open_serial_backend.h"
#include "sim/simulator_backend.h"

namespace durnax {
namespace {

using namespace uart_ports;

// The program's view: a UART on a virtual-time machine with the simulator behind it, opened
// and served as the driver does.
class UartWithSimulator {
 public:
  // Divisor 12 gives 9600 baud from the 115200 base. LCR 0x2B is 8 data bits, one stop bit and
  // stick parity fixed at 1, so data bytes (ninth bit 1) pass and headers (ninth bit 0) raise a
  // parity error.
  explicit UartWithSimulator(const std::string& lineName = "sim", std::uint16_t divisor = 12,
                             std::uint8_t lcr = 0x2B) {
    MachineOptions o;
    o.clockMode = Clock::Mode::Virtual;
    machine = std::make_unique<Machine>(o);
    std::string error;
    auto backend = OpenSerialBackend(lineName, *machine, error);
    EXPECT_TRUE(backend) << error;
    uart = std::make_unique<Uart>(*machine, std::move(backend));
    // DLAB set so 0x3F8 and 0x3F9 reach the divisor latch; writing the LCR again clears it.
    uart->outb(0x3FB, 0x80);
    uart->outb(0x3F8, static_cast<std::uint8_t>(divisor));
    uart->outb(0x3F9, static_cast<std::uint8_t>(divisor >> 8));
    uart->outb(0x3FB, lcr);
    // IER 0x05 enables received-data and line-status interrupts; MCR 0x09 sets DTR and OUT2, which
    // gates the interrupt line on a PC.
    uart->outb(0x3F9, 0x05);
    uart->outb(0x3FC, 0x09);
    uart->setInterruptHandler([this] {
      // The status is read before the data so its error bits belong to that byte; the
      // end-of-interrupt lets the PIC deliver the next one.
      const std::uint8_t status = uart->inb(0x3FD) & 0x1F;
      received.emplace_back(status, uart->inb(0x3F8));
      uart->outb(kPicCommand, kEndOfInterrupt);
    });
    // Clears mask bit 4 to let IRQ 4 through.
    uart->outb(kPicMask, uart->inb(kPicMask) & ~0x10);
  }

  void Send(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) {
      // Waits until the transmit holding register or transmitter is empty; the 15 ms spacing
      // matches Exchange.
      while ((uart->inb(0x3FD) & 0x60) == 0) {
      }
      uart->outb(0x3F8, b);
      machine->delayMs(15);
    }
  }

  int Count(std::uint8_t status) const {
    int n = 0;
    for (auto [s, b] : received) n += s == status ? 1 : 0;
    return n;
  }

  std::unique_ptr<Machine> machine;
  std::unique_ptr<Uart> uart;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> received;
};

TEST(UartWithSimulator, HeadersArriveAsParityErrorsAtTheLineRate) {
  UartWithSimulator s;
  s.machine->delayMs(1000);
  EXPECT_NEAR(static_cast<double>(s.received.size()), 872.0, 2.0);
  // Variable frames: one header per two data bytes.
  EXPECT_NEAR(s.Count(0x05) * 2.0, s.Count(0x01), 3.0);
  EXPECT_EQ(s.Count(0x05) + s.Count(0x01), static_cast<int>(s.received.size()));
}

TEST(UartWithSimulator, ACommandSentThroughTheUartIsAnswered) {
  UartWithSimulator s;
  s.machine->delayMs(50);
  s.received.clear();
  s.Send({0x1B, 0xE2, 0x06});
  s.machine->delayMs(100);
  std::string text;
  bool inReply = false;
  for (auto [status, byte] : s.received) {
    if (status == 0x05) {
      if (inReply) break;
      inReply = byte == 0xE2;
    } else if (inReply) {
      text += static_cast<char>(byte);
    }
  }
  ASSERT_GE(text.size(), 2u);
  // Bytes after the 0xE2 header up to the next header; substr drops the sub-command and the
  // checksum.
  EXPECT_EQ(text.substr(1, text.size() - 2), "DURNAX V2.05");
}

TEST(UartWithSimulator, WrongLineSettingsShowAsLineErrors) {
  struct Case {
    std::string lineName;
    std::uint16_t divisor;
    std::uint8_t lcr;
  };
  // The converter at 19200 while the tool uses 9600; no parity (the ninth bit becomes the
  // stop bit, and a header's 0 there is a framing error).
  for (const Case& c : {Case{"sim:baud=19200", 12, 0x2B}, Case{"sim", 12, 0x03}}) {
    UartWithSimulator s(c.lineName, c.divisor, c.lcr);
    s.machine->delayMs(300);
    // Neither setting shows a header as a parity error, and both give over 20 framing errors
    // (status bit 0x08) in 300 ms.
    EXPECT_EQ(s.Count(0x05), 0) << c.lineName;
    int framing = 0;
    for (auto [status, byte] : s.received) framing += (status & 0x08) ? 1 : 0;
    EXPECT_GT(framing, 20) << c.lineName;
  }
}

TEST(OpenSerialBackend, ReportsWhyALineCannotBeOpened) {
  MachineOptions o;
  o.clockMode = Clock::Mode::Virtual;
  Machine m(o);
  struct Case {
    std::string lineName, reasonPart;
  };
  for (const Case& c :
       {Case{"sim:noise=2", "noise"}, Case{"sim:colour=red", "colour"},
        Case{"tcp:localhost", "tcp:HOST:PORT"}, Case{"/dev/no-such-serial-device", "not found"},
        Case{"sim:data-dir=/nonexistent", "cannot read"}}) {
    std::string error;
    EXPECT_FALSE(OpenSerialBackend(c.lineName, m, error)) << c.lineName;
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.lineName << ": " << error;
  }
  std::string error;
  // A well-formed tcp name is accepted and keeps its name.
  auto tcp = OpenSerialBackend("tcp:127.0.0.1:9", m, error);
  ASSERT_TRUE(tcp);
  EXPECT_EQ(tcp->name(), "tcp:127.0.0.1:9");
}

}  // namespace
}  // namespace durnax
