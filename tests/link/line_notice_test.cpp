// A line's notice about itself reaches the user while the program runs, whatever screen
// waits for a key, and also when the link never needs re-synchronising.
#include <gtest/gtest.h>

#include "app/durnax.h"
#include "platform/pc/pc_uart.h"
#include "platform/pc/serial_backend.h"
#include "platform/serial/host_serial_mark_decoder.h"
#include "tests/harness/program_harness.h"

namespace durnax {
namespace {

// An adapter that applies one parity status to a whole packet: the converter's stream
// arrives with every byte marked as a header, or with none marked, as the host serial line
// reports it, watched by the same monitor.
class MarkingAdapter : public SerialBackend {
 public:
  static constexpr Micros kChar = 1146;
  MarkingAdapter(Micros from, bool marked) : next_(from), marked_(marked) {}
  bool configure(const LineSettings&) override { return true; }
  void send(std::uint8_t, Micros) override {}
  void poll(Micros now, std::vector<LineChar>& out) override {
    for (; next_ <= now; next_ += kChar) {
      const auto byte = static_cast<std::uint8_t>(count_++ % 3 ? 0x34 : 7);
      out.push_back({next_, static_cast<std::uint8_t>(marked_ ? 0x05 : 0x01), byte});
      if (monitor_.observe(marked_)) setNotice(monitor_.text());
    }
  }
  Micros nextArrival() const override { return next_; }
  std::string name() const override { return "/dev/ttyUSB0"; }

 private:
  Micros next_;
  bool marked_;
  int count_ = 0;
  NinthBitMonitor monitor_;
};

// The monitor needs a few thousand unmarked bytes before it speaks: by then the start-up
// re-synchronisation has begun, its transactions fail one by one, and the link, never
// silent, needs no other.
TEST(LineNotice, AdapterWithoutTheNinthBitIsReportedAtTheMainMenu) {
  const struct {
    bool marked;
    const char* text;
    Micros within;
  } cases[] = {{true, "marks every byte as a header", 2 * kMicrosPerSecond},
               {false, "No frame headers received", 60 * kMicrosPerSecond}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing::ProgramHarness h;
    h.start();
    ASSERT_TRUE(h.waitForText("Main Menu"));
    Durnax& d = h.program();
    d.link.uart->attachBackend(std::make_unique<MarkingAdapter>(h.machine().clock.now(), c.marked));
    ASSERT_TRUE(h.waitForText(c.text, c.within)) << h.row(10);
    h.press("Esc");
    EXPECT_FALSE(h.screenHas(c.text));
    EXPECT_TRUE(h.screenHas("Main Menu"));
    // Once is enough.
    h.wait(2 * kMicrosPerSecond);
    EXPECT_FALSE(h.screenHas(c.text));
  }
}

}  // namespace
}  // namespace durnax
