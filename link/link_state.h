#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/trace_record.h"
#include "platform/pc/pc_uart.h"

namespace durnax {

// State of the converter link: the port the settings chose, the UART behind it, the
// receive handler's frame state and counters, the command exchange in progress and the
// definition parser's position.
struct LinkState {
  // The settings file chooses the port and its speed; the port is opened with them.
  std::string comPortName = "COM1";
  std::uint32_t baudRate = 9600;
  // What each port name means on this host: a serial device path or "tcp:HOST:PORT".
  std::string com1Device = "/dev/ttyS0";
  std::string com2Device = "/dev/ttyS1";
  // A line given on the command line ("--link LINE", "--sim"): replaces the port's device.
  // "none" leaves the line unconnected without a warning.
  std::string linkOverride;
  // A key script types the keys: nobody is there to take the warning of a line that could
  // not be opened, and its keys are meant for the screens it expects.
  bool keyScriptRun = false;

  // Port selection: base address, interrupt vector and the port's mask bit at the
  // interrupt controller.
  std::uint16_t portBase = uart_ports::kCom1Base;
  std::uint8_t portVector = 0x0C;
  std::uint8_t portMaskBit = 0x10;
  // The UART and the line behind it; created by the first UartOpen.
  std::unique_ptr<Uart> uart;
  // Opens the line of a name (a device path, "tcp:HOST:PORT", "sim..."): null with the
  // reason for the user when it cannot. The program installs it; it knows the simulator.
  std::function<std::unique_ptr<SerialBackend>(const std::string& line, std::string& error)>
      openLine;
  // The receive handler sits at the port's vector; the vector found before it was empty.
  bool handlerInstalled = false;
  // Why the line could not be opened, until the user has been told.
  std::string lineError;
  // Runs once before the first parameter write of the program's run (the program installs
  // the backup of the converter's parameters); false stops that write, and the next write
  // asks again.
  std::function<bool()> beforeFirstParameterWrite;
  bool parametersWritten = false;

  // The last command left with a pause far beyond the one after each byte between two of its
  // bytes: the host did not run the program for a while (a busy PC). The converter drops a
  // command whose bytes come that far apart.
  bool commandSplit = false;

  // Receive state, written by the receive handler.
  std::uint16_t currentHeader = 0;
  std::uint16_t frameIndex = 0;
  std::array<std::uint8_t, 7> shortFrame{};
  std::int16_t receiveLength = 0;
  bool replyComplete = false;
  std::uint8_t framesSinceSend = 0;
  std::int16_t awaitedParameter = 0;
  std::uint16_t rxInterruptCount = 0;
  std::int16_t lineErrorCount = 0;
  bool header234Seen = false;
  // A character of the current frame came with a line error or did not fit the frame: the
  // frame is dropped when it ends. Parameter and variable frames carry no checksum, so this
  // is their only guard against a noisy line.
  bool frameDamaged = false;
  // Frames dropped for a line error or a length their header does not allow (wraps).
  std::uint16_t droppedFrames = 0;
  // Sound variable frames for a number the configuration does not define, dropped (wraps).
  std::uint16_t unknownVariableFrames = 0;

  // Variable frames recorded for the PC slow trace, stamped with the trace clock, and the
  // flags of its two full halves, which the trace store's flush clears.
  std::array<TraceRecord, kTraceRingSize> TraceRing{};
  std::uint16_t TraceRingIndex = 0;
  bool ringFirstHalfFull = false;
  bool ringSecondHalfFull = false;
  // 0.1 ms since start-up, wraps: the PC timer advances it, and in debug mode, where the
  // timer keeps the standard rate, every received character does.
  std::uint32_t TraceClock = 0;
  // The receive count the link watchdog saw at its previous tick.
  std::uint16_t LastReceiveCount = 0;

  // The command exchange: 0x1B, the code and up to seven argument bytes.
  std::string currentCommand;
  bool transactionFailed = false;

  // Definition replies: the table being filled (0 variables, 1 parameters, 2 formats) and
  // the entry the last number field selected.
  std::int16_t definitionTable = 0;
  std::int16_t definitionNumber = 0;
};

// The host device of the chosen port: COM2's for "COM2", COM1's for every other name.
inline const std::string& PortDevice(const LinkState& link) {
  return link.comPortName == "COM2" ? link.com2Device : link.com1Device;
}

}  // namespace durnax
