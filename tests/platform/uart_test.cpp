/*
 * Tests the emulated serial port through its port reads and writes, against a ScriptedLine that
 * hands over characters at scripted virtual times and records each sent byte with its time. The
 * fixture builds a Machine on virtual time and gives the line to the Uart, keeping a raw pointer
 * to script and inspect it. The tests cover the line settings that follow from the divisor and
 * line control, the gates an interrupt must pass, overrun, end of interrupt, transmit pacing and
 * which ports are decoded.
 */
#include <gtest/gtest.h>

#include <deque>

#include "platform/pc/machine.h"
#include "platform/pc/pc_uart.h"

namespace durnax {
namespace {

using namespace uart_ports;

// A line whose received characters are scripted and whose sent bytes are recorded.
class ScriptedLine : public SerialBackend {
 public:
  struct Sent {
    std::uint8_t byte;
    Micros time;
  };
  std::deque<LineChar> toDeliver;
  std::vector<Sent> sent;
  std::vector<LineSettings> configured;

  bool configure(const LineSettings& s) override {
    configured.push_back(s);
    return true;
  }
  void send(std::uint8_t b, Micros t) override { sent.push_back({b, t}); }
  // Hands over, in order, every scripted character whose time has come; later ones stay queued.
  void poll(Micros now, std::vector<LineChar>& out) override {
    while (!toDeliver.empty() && toDeliver.front().time <= now) {
      out.push_back(toDeliver.front());
      toDeliver.pop_front();
    }
  }
  Micros nextArrival() const override {
    return toDeliver.empty() ? kNeverArrives : toDeliver.front().time;
  }
  std::string name() const override { return "scripted"; }
};

struct Received {
  std::uint8_t status, byte;
  Micros time;
};

class UartTest : public ::testing::Test {
 protected:
  UartTest() : machine(MachineOptions::VirtualTime()) {
    auto l = std::make_unique<ScriptedLine>();
    // The pointer is taken before ownership moves into the Uart, which keeps the line alive as
    // long as the fixture.
    line = l.get();
    uart = std::make_unique<Uart>(machine, std::move(l));
  }

  // What the program's driver does at start-up: divisor, 8 data bits with mark parity, the
  // receive interrupts, DTR and OUT2, the handler, then the port unmasked at the controller.
  void OpenLikeTheDriver(bool sendEoi = true) {
    // Bit 0x10 masks the port at the interrupt controller during setup, until it is unmasked at
    // the end.
    uart->outb(kPicMask, uart->inb(kPicMask) | 0x10);
    // Line control 0x80 sets DLAB, so the next two writes are the divisor's low and high bytes: 12
    // gives 9600 baud.
    uart->outb(0x3FB, 0x80);
    uart->outb(0x3F8, 12);
    uart->outb(0x3F9, 0);
    uart->outb(0x3FB, 0x2B);
    uart->outb(0x3F9, 0x05);
    // 0x09 includes the OUT2 bit 0x08, without which the interrupt tests show no handler runs.
    uart->outb(0x3FC, 0x09);
    uart->setInterruptHandler([this, sendEoi] {
      uart->inb(0x3FA);
      // The low five status bits carry data ready and the error bits; the scripted statuses 0x05
      // and 0x09 come through unchanged.
      const std::uint8_t status = uart->inb(0x3FD) & 0x1F;
      const std::uint8_t byte = uart->inb(0x3F8);
      received.push_back({status, byte, machine.clock.now()});
      if (sendEoi) uart->outb(kPicCommand, kEndOfInterrupt);
    });
    // Reading the receive and status registers before unmasking clears any byte and error bits
    // left from before.
    uart->inb(0x3F8);
    uart->inb(0x3FD);
    uart->outb(kPicMask, uart->inb(kPicMask) & ~0x10);
  }

  void Script(std::initializer_list<LineChar> chars) {
    for (const LineChar& c : chars) line->toDeliver.push_back(c);
  }

  Machine machine;
  ScriptedLine* line;
  std::unique_ptr<Uart> uart;
  std::vector<Received> received;
};

TEST_F(UartTest, LineControlAndDivisorGiveTheLineSettings) {
  struct Case {
    std::uint16_t divisor;
    std::uint8_t lcr;
    LineSettings want;
  };
  // The divisor divides 115200: 12 gives 9600, 6 gives 19200, 96 gives 1200; line control 0x06
  // means 7 data bits, 2 stop bits, no parity.
  const Case cases[] = {
      {12, 0x2B, {9600, 8, 1, Parity::Mark}}, {12, 0x3B, {9600, 8, 1, Parity::Space}},
      {6, 0x1B, {19200, 8, 1, Parity::Even}}, {1, 0x0B, {115200, 8, 1, Parity::Odd}},
      {96, 0x03, {1200, 8, 1, Parity::None}}, {12, 0x06, {9600, 7, 2, Parity::None}},
  };
  for (const Case& c : cases) {
    uart->outb(0x3FB, 0x80);
    uart->outb(0x3F8, static_cast<std::uint8_t>(c.divisor));
    uart->outb(0x3F9, static_cast<std::uint8_t>(c.divisor >> 8));
    EXPECT_EQ(uart->inb(0x3F8), c.divisor & 0xFF);  // divisor latch readable while DLAB
    uart->outb(0x3FB, c.lcr);
    ASSERT_FALSE(line->configured.empty());
    EXPECT_EQ(line->configured.back(), c.want) << "lcr " << int(c.lcr);
    EXPECT_EQ(uart->lineSettings(), c.want);
  }
}

TEST_F(UartTest, EachCharacterInterruptsWithItsOwnStatus) {
  OpenLikeTheDriver();
  // Each character is {time, status, byte}; they come 1146 microseconds apart, one character time
  // at 9600 baud.
  Script({{1000, 0x05, 7}, {2146, 0x01, 0x34}, {3292, 0x01, 0x12}, {4438, 0x09, 0x55}});
  machine.delayMs(10);
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].status, 0x05);
  EXPECT_EQ(received[0].byte, 7);
  EXPECT_EQ(received[0].time, 1000);  // handled at its arrival time
  EXPECT_EQ(received[1].status, 0x01);
  EXPECT_EQ(received[2].byte, 0x12);
  EXPECT_EQ(received[3].status, 0x09);
  EXPECT_EQ(uart->endOfInterrupts(), 4u);
}

TEST_F(UartTest, InterruptNeedsEnableOut2AndUnmaskedController) {
  enum Gate { kNoIer, kNoOut2, kMasked };
  for (Gate gate : {kNoIer, kNoOut2, kMasked}) {
    Machine m(MachineOptions::VirtualTime());
    auto l = std::make_unique<ScriptedLine>();
    ScriptedLine* sl = l.get();
    Uart u(m, std::move(l));
    int calls = 0;
    u.setInterruptHandler([&] {
      u.inb(0x3F8);
      u.outb(kPicCommand, kEndOfInterrupt);
      ++calls;
    });
    u.outb(0x3FB, 0x2B);
    u.outb(0x3F9, gate == kNoIer ? 0x00 : 0x05);
    u.outb(0x3FC, gate == kNoOut2 ? 0x01 : 0x09);
    // The two masks differ only in bit 0x10, the port's line at the controller.
    u.outb(kPicMask, gate == kMasked ? 0xB8 : 0xA8);
    sl->toDeliver.push_back({500, 0x01, 1});
    m.delayMs(5);
    EXPECT_EQ(calls, 0) << "gate " << gate;
    // The byte waits in the receive register, with data ready.
    EXPECT_EQ(u.inb(0x3FD) & 0x01, 0x01);
    if (gate == kMasked) {
      // The request was latched; unmasking lets it through at the next yield.
      u.outb(kPicMask, 0xA8);
      m.delayMs(1);
      EXPECT_EQ(calls, 1);
    }
  }
}

TEST_F(UartTest, UnreadBytesOverrunAndErrorBitsClearOnStatusRead) {
  // With no handler installed the first byte is never read, so the second overwrites it.
  Script({{100, 0x01, 1}, {200, 0x01, 2}});
  machine.delayMs(1);
  EXPECT_EQ(uart->inb(0x3FD) & 0x1F, 0x03);  // data ready with overrun
  EXPECT_EQ(uart->inb(0x3FD) & 0x1F, 0x01);  // the overrun was reported once
  EXPECT_EQ(uart->inb(0x3F8), 2);            // the later byte survived
  EXPECT_EQ(uart->inb(0x3FD) & 0x01, 0);
}

TEST_F(UartTest, WithoutEndOfInterruptNoFurtherInterruptsCome) {
  OpenLikeTheDriver(/*sendEoi=*/false);
  // The second character, due at 2000, raises no interrupt while the first is unacknowledged.
  Script({{1000, 0x05, 7}, {2000, 0x01, 1}});
  machine.delayMs(5);
  EXPECT_EQ(received.size(), 1u);
  uart->outb(kPicCommand, kEndOfInterrupt);  // as the recovery routine does
  Script({{6000, 0x01, 2}});
  machine.delayMs(5);
  EXPECT_EQ(received.size(), 2u);
}

TEST_F(UartTest, SendingIsPacedAtElevenBitTimes) {
  OpenLikeTheDriver();
  const Micros charTime = CharacterTime(uart->lineSettings());
  // Eleven bits (start, 8 data, parity, stop) at 9600 baud are 1145.8 microseconds, rounded to
  // 1146.
  EXPECT_EQ(charTime, 1146);
  for (std::uint8_t b : {0x1B, 0xE2, 0x02}) {
    // 0x60 waits until the holding register or the transmitter is empty; 0x40 below waits until
    // the last byte has gone.
    while ((uart->inb(0x3FD) & 0x60) == 0) {
    }
    uart->outb(0x3F8, b);
  }
  while ((uart->inb(0x3FD) & 0x40) == 0) {
  }
  ASSERT_EQ(line->sent.size(), 3u);
  EXPECT_EQ(line->sent[2].byte, 0x02);
  // The second byte waited in the holding register and started when the first had gone.
  EXPECT_EQ(line->sent[1].time - line->sent[0].time, charTime);
  EXPECT_GE(line->sent[2].time - line->sent[1].time, charTime);
  EXPECT_GE(machine.clock.now() - line->sent[2].time, charTime);
}

TEST_F(UartTest, PortsOfOtherDevicesAreNotDecoded) {
  // 0x2FD is a status port of the second port's range, unanswered while the base is COM1, so the
  // read gives 0xFF.
  EXPECT_EQ(uart->inb(0x2FD), 0xFF);
  uart->setBase(kCom2Base);
  EXPECT_EQ(uart->picMaskBit(), 0x08);
  EXPECT_NE(uart->inb(0x2FD), 0xFF);
  EXPECT_EQ(uart->inb(0x3FD), 0xFF);
}

}  // namespace
}  // namespace durnax
