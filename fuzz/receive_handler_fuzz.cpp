// Arbitrary (line status, byte) streams through the receive handler. The first byte of an
// input chooses debug mode and trace capture, the next two the awaited parameter; the rest
// are (status, byte) pairs. After every character the handler's state must be within its
// bounds; the sanitizers watch every write.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/durnax.h"
#include "app/program.h"
#include "fuzz/link_bounds.h"
#include "link/receive_interrupt.h"
#include "platform/pc/machine.h"

namespace {

using namespace durnax;

struct Program {
  Program() {
    MachineOptions mo;
    mo.clockMode = Clock::Mode::Virtual;
    machine = std::make_unique<Machine>(mo);
    d = std::make_unique<Durnax>(*machine, std::vector<std::string>{});
    StartUpUnits(*d);
  }
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Durnax> d;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Program program;
  Durnax& d = *program.d;
  if (size < 3) return 0;
  // Every input starts from the link's reset state.
  ResetReceiveState(d.link);
  d.link.receiveLength = 0;
  d.link.replyComplete = false;
  d.link.framesSinceSend = 0;
  d.link.header234Seen = false;
  d.ui.debugMode = data[0] & 1;
  d.config.CaptureFlag = (data[0] & 2) != 0;
  d.link.awaitedParameter = static_cast<std::int16_t>(data[1] | data[2] << 8);
  for (std::size_t i = 3; i + 1 < size; i += 2) {
    ReceiveCharacter(d, data[i], data[i + 1]);
    fuzz::CheckLinkBounds(d.link);
  }
  return 0;
}
