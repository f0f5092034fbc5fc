#pragma once
#include <cstdint>
#include <string>

namespace durnax {

struct LinkContext;

// The driver of the link's UART at register level, with the port's interrupt at the
// interrupt controller.

// Selects the port by name ("COM1"/"com1", "COM2"/"com2"; any other name keeps the previous
// selection), sets the line to `baud` with 8 data bits, mark parity and 1 stop bit, and
// installs the receive handler. The first call also connects the line behind the port
// (the device of the chosen port, or the line given on the command line); a line that
// cannot be opened is reported in a warning box and the port stays silent.
void UartOpen(LinkContext& d, const std::string& portName, std::uint32_t baud);
// Divisor latch, line control (parity mode 1 even, 2 odd, 3 mark, otherwise none), the
// received-data and line-status interrupts, DTR and OUT2.
void UartInit(LinkContext& d, std::uint16_t base, std::uint32_t baud, int dataBits, int stopBits,
              int parityMode);
// Masks the port's interrupt and takes the receive handler away again.
void UartClose(LinkContext& d);
// Sends currentCommand byte by byte with a 15 ms pause after each byte. replyComplete is
// preset (true when no reply is expected) and receiveLength starts at 0. commandSplit tells
// whether the host held the program back between two of its bytes.
void UartSend(LinkContext& d, bool replyCompletePreset);
// Reads the receive buffer register (clears a character the handler did not take).
std::uint8_t ReadReceiveBuffer(LinkContext& d);
// Revives a UART that stopped interrupting on a pending error condition. Runs from the
// timer tick, so it neither prints nor waits.
void UartRecover(LinkContext& d);
// Timer and keyboard interrupts must never stay masked: when they are, says so on the
// screen, unmasks them and waits for a key.
void CheckInterruptMask(LinkContext& d);

}  // namespace durnax
