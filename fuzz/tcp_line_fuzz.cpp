// What a converter side over TCP may send: arbitrary bytes, taken by the line as
// [line status, byte] pairs, through a real loopback connection into the UART and the
// program's receive handler. Every input is one connection: written, closed by the peer,
// read to its end, and its characters delivered at the line's pace; the handler's state
// must stay within its bounds, and the line must connect again for the next input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/durnax.h"
#include "app/program.h"
#include "fuzz/link_bounds.h"
#include "link/uart_driver.h"
#include "platform/frontend/key_script.h"
#include "platform/pc/machine.h"
#include "platform/serial/host_serial_tcp.h"
#include "platform/serial/tcp_stream.h"

namespace {

using namespace durnax;

// A question the program might ask about the line is answered with Esc.
class EscapeEveryQuestion : public InputScript {
 public:
  void onInputWait(Machine& machine) override { machine.keyboard.push(*KeyPairByName("Esc")); }
};

struct Program {
  Program() {
    std::string error;
    if (!listener.listen("127.0.0.1", 0, error)) std::abort();
    MachineOptions mo;
    mo.clockMode = Clock::Mode::Virtual;
    machine = std::make_unique<Machine>(mo);
    machine->setScript(&questions);
    d = std::make_unique<Durnax>(*machine, std::vector<std::string>{});
    StartUpUnits(*d);
    d->link.uart = std::make_unique<Uart>(
        *machine, std::make_unique<TcpSerialBackend>("127.0.0.1", listener.port()),
        d->link.portBase);
    UartOpen(*d, "COM1", 9600);
  }
  SerialBackend& line() { return *d->link.uart->backend(); }
  // Runs the program's clock in steps until `done`, giving the host a moment between
  // steps; false when that takes longer than any loopback connection should.
  template <typename Done>
  bool runUntil(Done done) {
    for (int i = 0; i < 20000; ++i) {
      if (done()) return true;
      machine->waitUntil(machine->clock.now() + Millis(10));
      if (i > 100) ::usleep(100);
    }
    return false;
  }

  TcpListener listener;
  // The line's next connection when it came before the harness saw the last one end.
  int nextPeer = -1;
  EscapeEveryQuestion questions;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Durnax> d;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Program program;
  // What a socket's buffers hold at once; the line's pace makes more take long.
  if (size > 8192) return 0;
  int peer = std::exchange(program.nextPeer, -1);
  if (peer < 0 && !program.runUntil([&] { return (peer = program.listener.accept()) >= 0; }))
    std::abort();
  TcpStream stream(peer);
  if (!stream.write(data, size) || !stream.flush()) std::abort();
  stream.close();
  // The line has read everything once it has seen the connection end. When the time since
  // its last attempt already exceeds its reconnect interval (a slow accept above), it
  // connects again at once: the new connection, waiting to be accepted, says so too.
  if (!program.runUntil([&] {
        return program.line().inputFd() < 0 || (program.nextPeer = program.listener.accept()) >= 0;
      }))
    std::abort();
  program.machine->waitUntil(program.machine->clock.now() +
                             static_cast<Micros>(size / 2 + 10) * Millis(2));
  fuzz::CheckLinkBounds(program.d->link);
  return 0;
}
