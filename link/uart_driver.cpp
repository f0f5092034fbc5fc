/*
 * Drives the link's UART through its registers and the port's line at the interrupt controller,
 * with every port access going through In and Out. UartOpen picks the port, connects the line,
 * masks the port's interrupt, programs the UART through UartInit, installs ReceiveInterrupt and
 * only then unmasks. UartClose masks again and removes the handler. UartSend waits for the
 * transmitter before each byte and times the bytes to set commandSplit. UartRecover and
 * CheckInterruptMask keep the timer and keyboard bits of the mask cleared.
 */
#include "link/uart_driver.h"

#include <cmath>

#include "link/line_connection.h"
#include "link/link_context.h"
#include "link/receive_interrupt.h"

namespace durnax {
namespace {

using namespace uart_ports;

constexpr std::uint8_t kTimerAndKeyboard = 0x03;
// Only the mask bits of the two serial interrupts are ever changed; portMaskBit is limited to
// them.
constexpr std::uint8_t kSerialIrqBits = 0x18;
constexpr std::uint8_t kLineErrorBits = 0x1A;  // overrun, framing error, break
// Either empty bit lets the next byte go out.
constexpr std::uint8_t kTransmitterReady = kLsrThrEmpty | kLsrTransmitterEmpty;
constexpr int kPauseAfterByteMs = 15;
// Two bytes of one command further apart than this were split by the host, not by the pause.
constexpr Micros kSplitCommandGap = Millis(50);

// Port access; without a UART reads float high and writes go nowhere.
std::uint8_t In(LinkContext& d, std::uint16_t port) {
  return d.link.uart ? d.link.uart->inb(port) : 0xFF;
}
void Out(LinkContext& d, std::uint16_t port, std::uint8_t value) {
  if (d.link.uart) d.link.uart->outb(port, value);
}

void MaskPort(LinkContext& d) {
  // Read, change, write back, so the mask bits of every other line stay as they were.
  Out(d, kPicMask, In(d, kPicMask) | (d.link.portMaskBit & kSerialIrqBits));
}
void UnmaskPort(LinkContext& d) {
  Out(d, kPicMask,
      In(d, kPicMask) & static_cast<std::uint8_t>(~(d.link.portMaskBit & kSerialIrqBits)));
}
void UnmaskTimerAndKeyboard(LinkContext& d, std::uint8_t mask) {
  // Writes the given mask with only bits 0 and 1 cleared; all other bits stay as passed.
  Out(d, kPicMask, mask & static_cast<std::uint8_t>(~kTimerAndKeyboard));
}

void SelectPort(LinkState& l, const std::string& name) {
  if (name == "COM1" || name == "com1") {
    l.portBase = kCom1Base;
    l.portVector = 0x0C;
    l.portMaskBit = 0x10;
  } else if (name == "COM2" || name == "com2") {
    l.portBase = kCom2Base;
    l.portVector = 0x0B;
    l.portMaskBit = 0x08;
  }
}

std::uint8_t LineControlFor(int dataBits, int stopBits, int parityMode) {
  // Data bits 8, 7 and 6 give 3, 2 and 1; anything else gives 0. For example, 8 data bits, 1 stop
  // bit and mark parity (3) give 0x03 | 0x28 = 0x2B.
  std::uint8_t lcr = dataBits == 8 ? 3 : dataBits == 7 ? 2 : dataBits == 6 ? 1 : 0;
  if (stopBits == 2) lcr |= 0x04;
  switch (parityMode) {
    case 1:
      lcr |= 0x18;
      break;
    case 2:
      lcr |= 0x08;
      break;
    case 3:
      lcr |= 0x28;
      break;
    default:
      break;
  }
  return lcr;
}

}  // namespace

void UartOpen(LinkContext& d, const std::string& portName, std::uint32_t baud) {
  LinkState& l = d.link;
  SelectPort(l, portName);
  ConnectLine(d);
  MaskPort(d);
  // The port stays masked until the handler is set, so no receive interrupt arrives without it.
  CheckInterruptMask(d);
  // Opening twice keeps the vector found first: the handler is only ever put on top of it.
  l.lineErrorCount = 0;
  UartInit(d, l.portBase, baud, 8, 1, 3);
  l.uart->setInterruptHandler([&d] { ReceiveInterrupt(d); });
  l.handlerInstalled = true;
  // Reading data and then line status clears a leftover character and any pending error before
  // unmasking.
  In(d, l.portBase + kData);
  In(d, l.portBase + kLineStatus);
  UnmaskPort(d);
  CheckInterruptMask(d);
  ReportLineProblem(d);
}

void UartInit(LinkContext& d, std::uint16_t base, std::uint32_t baud, int dataBits, int stopBits,
              int parityMode) {
  // The rounded division of 115200: for example, 9600 baud gives 12. A baud of 0 gives divisor 0.
  const long divisor = baud == 0 ? 0 : std::lround(115200.0 / baud);
  // With DLAB set, the data and interrupt-enable registers take the divisor's low and high bytes.
  // The line-control write after them clears DLAB again.
  Out(d, base + kLineControl, kLcrDlab);
  Out(d, base + kData, static_cast<std::uint8_t>(divisor & 0xFF));
  Out(d, base + kInterruptEnable, static_cast<std::uint8_t>((divisor >> 8) & 0xFF));
  Out(d, base + kLineControl, LineControlFor(dataBits, stopBits, parityMode));
  Out(d, base + kInterruptEnable, kIerReceive | kIerLineStatus);
  Out(d, base + kModemControl, kMcrDtr | kMcrOut2);
  In(d, base + kData);
  // Acknowledges anything the controller still holds from before.
  Out(d, kPicCommand, kEndOfInterrupt);
}

void UartClose(LinkContext& d) {
  MaskPort(d);
  CheckInterruptMask(d);
  In(d, d.link.portBase + kData);
  if (d.link.uart) d.link.uart->clearInterruptHandler();
  d.link.handlerInstalled = false;
}

void UartSend(LinkContext& d, bool replyCompletePreset) {
  LinkState& l = d.link;
  l.replyComplete = replyCompletePreset;
  l.receiveLength = 0;
  l.commandSplit = false;
  const std::string command = l.currentCommand;
  Micros previousByte = -1;
  for (char ch : command) {
    for (;;) {
      const std::uint8_t status = In(d, l.portBase + kLineStatus);
      // Reading data clears the error condition while the loop waits for the transmitter.
      if (status & kLineErrorBits) In(d, l.portBase + kData);
      if (status & kTransmitterReady) break;
    }
    const Micros now = d.machine.clock.now();
    // The first byte has no earlier time (-1). A gap over 50 ms exceeds the 15 ms pause, so the
    // host held the program back.
    if (previousByte >= 0 && now - previousByte > kSplitCommandGap) l.commandSplit = true;
    previousByte = now;
    Out(d, l.portBase + kData, static_cast<std::uint8_t>(ch));
    d.screen.delay(kPauseAfterByteMs);
  }
}

std::uint8_t ReadReceiveBuffer(LinkContext& d) {
  return In(d, d.link.portBase + kData);
}

void UartRecover(LinkContext& d) {
  const std::uint16_t base = d.link.portBase;
  // Does nothing unless an overrun, framing error or break is pending.
  if ((In(d, base + kLineStatus) & kLineErrorBits) == 0) return;
  In(d, base + kData);
  const std::uint8_t ier = In(d, base + kInterruptEnable);
  MaskPort(d);
  const std::uint8_t mask = In(d, kPicMask);
  if (mask & kTimerAndKeyboard) UnmaskTimerAndKeyboard(d, mask);
  UnmaskPort(d);
  // The end-of-interrupt is sent only when transmit or line-status interrupts are enabled.
  if (ier & (kIerTransmit | kIerLineStatus)) Out(d, kPicCommand, kEndOfInterrupt);
}

void CheckInterruptMask(LinkContext& d) {
  const std::uint8_t mask = In(d, kPicMask);
  if ((mask & kTimerAndKeyboard) == 0) return;
  d.screen.write("Maske: " + std::to_string(d.link.portMaskBit) +
                 "  Port_21: " + std::to_string(mask));
  UnmaskTimerAndKeyboard(d, mask);
  // The message stays on the screen until a key is pressed.
  d.screen.readKey();
}

}  // namespace durnax
