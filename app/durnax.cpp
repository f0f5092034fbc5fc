#include "app/durnax.h"

#include "app/idle_duties.h"
#include "app/service_report.h"
#include "sim/open_serial_backend.h"

namespace durnax {

// The link and the traces are virtual bases: the program, holding them once, makes them.
Durnax::Durnax(Machine& m, std::vector<std::string> args)
    : LinkContext(m),
      TraceContext(m),
      ViewContext(m),
      DiagramContext(m),
      arguments(std::move(args)) {
  InstallIdleDuties(*this);
  serviceReport = [this] { WriteServiceReport(*this); };
  // The link opens its line by name; only the program knows the in-process simulator.
  link.openLine = [this](const std::string& line, std::string& error) {
    return OpenSerialBackend(line, machine, error);
  };
}

}  // namespace durnax
