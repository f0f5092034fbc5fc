#pragma once
#include <memory>
#include <string>

#include "platform/pc/serial_backend.h"
#include "sim/sim_options.h"

namespace durnax {

class Machine;

// Opens the line behind the UART from its name:
//   "sim" or "sim:KEY=VALUE,..."  the in-process converter simulator on the machine's clock,
//                                 started now; the keys are those of SimOptions
//                                 (sim_options.h), applied over `simDefaults`;
//   "tcp:HOST:PORT"               a converter side speaking the two-byte TCP protocol;
//   anything else                 a host serial device path.
// Null with a reason in `error` when it cannot be opened (the reason is meant for the user).
// A TCP peer that is not there yet is no error: the backend keeps trying to connect.
// Whether `lineName` has one of the forms above (a simulator option list that parses, a TCP
// address with host and port, a non-empty device path, or "none"); false with the reason.
// Nothing is opened.
bool CheckLineName(const std::string& lineName, std::string& error);
// A line whose far end lives in real time: a host serial device or a TCP peer.
bool IsRealTimeLine(const std::string& lineName);

std::unique_ptr<SerialBackend> OpenSerialBackend(const std::string& lineName, Machine& machine,
                                                 std::string& error,
                                                 const sim::SimOptions& simDefaults = {});

}  // namespace durnax
