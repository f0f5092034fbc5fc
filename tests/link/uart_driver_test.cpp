/*
 * Tests of the serial port driver. Opening a COM port sets its base address, baud divisor, line
 * control, interrupt enable and modem control, and unmasks its interrupt line; closing masks that
 * line again and removes the handler. They also cover the repair of a masked timer or keyboard
 * interrupt, the pacing of sent bytes, and the warning box shown when a line cannot be opened.
 * UartOpen comes before every check on the port and UartClose ends each test that opened one.
 */
#include "link/uart_driver.h"

#include <gtest/gtest.h>

#include "app/durnax.h"
#include "link/line_connection.h"
#include "link/transactions.h"
#include "tests/harness/floor_fixture.h"
#include "tests/harness/link_fixture.h"
#include "tests/harness/ui_fixture.h"

namespace durnax {
namespace {

using namespace uart_ports;

TEST(UartDriver, OpenSelectsThePortSetsTheLineAndUnmasksOnlyItsInterrupt) {
  testing::LinkFloorFixture f;
  LinkContext& d = f.d();
  d.link.linkOverride = "none";
  UartOpen(d, "com2", 9600);
  Uart& u = *d.link.uart;
  EXPECT_EQ(u.base(), kCom2Base);
  EXPECT_EQ(d.link.portMaskBit, 0x08);
  // The divisors fit a 115200 base clock: 115200/9600 = 12, and 115200/7200 = 16 below.
  EXPECT_EQ(u.divisor(), 12);
  EXPECT_EQ(u.lineSettings(), (LineSettings{9600, 8, 1, Parity::Mark}));
  // 0x2B sets 8 data bits (0x03), one stop bit, parity on (0x08) and stick parity (0x20) with the
  // even bit clear, which is mark parity.
  EXPECT_EQ(u.inb(kCom2Base + kLineControl), 0x2B);
  // 0x05 enables the received-data (0x01) and receiver-line-status (0x04) interrupts.
  EXPECT_EQ(u.inb(kCom2Base + kInterruptEnable), 0x05);
  // 0x09 is DTR (0x01) plus OUT2 (0x08), which lets the port's interrupt reach the PIC on a PC.
  EXPECT_EQ(u.inb(kCom2Base + kModemControl), 0x09);
  EXPECT_EQ(u.picMask(), 0xB8 & ~0x08);
  EXPECT_TRUE(u.hasInterruptHandler());

  // An unknown name keeps the port; another baud rate gets its rounded divisor.
  UartOpen(d, "LPT1", 7200);
  EXPECT_EQ(u.base(), kCom2Base);
  EXPECT_EQ(u.divisor(), 16);

  UartClose(d);
  EXPECT_EQ(u.picMask() & 0x08, 0x08);
  EXPECT_FALSE(u.hasInterruptHandler());
}

TEST(UartDriver, MaskedTimerOrKeyboardIsReportedAndRepaired) {
  testing::LinkFloorFixture f;
  LinkContext& d = f.d();
  d.link.linkOverride = "none";
  UartOpen(d, "COM1", 9600);
  // 0xBB masks bits 0 and 1 as well as those in 0xB8; 187 in the expected text is 0xBB, and port
  // 0x21 is the master PIC's mask register.
  d.link.uart->outb(kPicMask, 0xBB);
  f.feed({"x"});
  CheckInterruptMask(d);
  EXPECT_TRUE(f.screenHas("Maske: 16  Port_21: 187"));
  EXPECT_EQ(d.link.uart->picMask(), 0xB8);
  UartClose(d);
}

TEST(UartDriver, SendPacesBytes15MsApartAtTheLine) {
  std::vector<Micros> times;
  testing::LinkFixture f([&](testing::ScriptedLine&) {}, false);
  Durnax& d = f.d();
  // The command holds nine bytes: a leading pair of bytes, as in the fast-list commands, plus the
  // seven arguments kept.
  SetCommand(d, 0xFE, {1, 2, 3, 4, 5, 6, 7, 8, 9});  // only seven arguments are kept
  EXPECT_EQ(d.link.currentCommand.size(), 9u);
  d.link.replyComplete = false;
  d.link.receiveLength = 7;
  const Micros start = f.machine().clock.now();
  SendOnly(d);
  // SendOnly awaits no reply, so it marks the reply complete and empties the receive length
  // itself.
  EXPECT_TRUE(d.link.replyComplete);
  EXPECT_EQ(d.link.receiveLength, 0);
  ASSERT_EQ(f.line().commands.size(), 1u);
  EXPECT_EQ(f.line().commands[0], d.link.currentCommand);
  const Micros took = f.machine().clock.now() - start;
  // Nine bytes at 15 ms each take at least 135 ms; the 5 ms margin allows for the line itself.
  EXPECT_GE(took, Millis(9 * 15));
  EXPECT_LT(took, Millis(9 * 15 + 5));
}

// Takes one look at the screen when the program first polls for a key, then presses Enter.
struct PeekOnce : InputScript {
  explicit PeekOnce(testing::UiFixture& fixture) : f(fixture) {}
  void onInputWait(Machine& m) override {
    if (!seen.empty()) return;
    for (int r = 1; r <= 25; ++r) seen += f.row(r);
    // Enter (character 13, scan code 28) dismisses the box so that UartOpen can return.
    m.keyboard.push(KeyPair{13, 28});
  }
  testing::UiFixture& f;
  std::string seen;
};

TEST(UartDriver, ALineThatCannotBeOpenedIsReportedAndTheLinkStaysSilent) {
  // Each reason has its own sentence; the dialout advice belongs to the permission case only,
  // which carries it itself.
  const struct {
    const char* device;
    const char* sentence;
  } cases[] = {{"/nonexistent/ttyUSB7", "Serial device /nonexistent/ttyUSB7 not found"},
               {"/dev/null", "/dev/null is not a serial device"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    testing::UiFixture f;
    Durnax& d = f.d();
    d.link.linkOverride = c.device;
    PeekOnce peek(f);
    f.machine().setScript(&peek);
    UartOpen(d, "COM1", 9600);
    f.machine().setScript(&f);
    EXPECT_NE(peek.seen.find("Warning"), std::string::npos) << peek.seen;
    EXPECT_NE(peek.seen.find(c.sentence), std::string::npos) << peek.seen;
    EXPECT_NE(peek.seen.find("press any key"), std::string::npos) << peek.seen;
    EXPECT_EQ(peek.seen.find("dialout"), std::string::npos) << peek.seen;
    EXPECT_FALSE(f.screenHas("Warning"));  // the box has gone
    // The problem was already shown during the open, so no line error is left for a later report.
    EXPECT_TRUE(d.link.lineError.empty());
    ASSERT_TRUE(d.link.uart);
    EXPECT_EQ(d.link.uart->backend(), nullptr);
    EXPECT_TRUE(d.link.uart->hasInterruptHandler());
    UartClose(d);
  }
}

TEST(UartDriver, TheLineWarningStaysUntilAKeyIsPressed) {
  testing::LinkFloorFixture f;
  LinkContext& d = f.d();
  d.link.lineError = "Serial device /dev/x not found";
  // Enter comes only after 10 s, so the box must still be there at the 9 s look.
  f.feed({"wait:10000", "Enter", "wait:10000"});
  // Looks at the screen while the box waits, just before the key comes.
  struct Look : InputScript {
    testing::ScreenFixture& f;
    Micros at;
    bool shown = false;
    Look(testing::ScreenFixture& fixture, Micros when) : f(fixture), at(when) {}
    void onInputWait(Machine& m) override {
      if (m.clock.now() >= at && !shown) shown = f.screenHas("/dev/x not found");
      f.onInputWait(m);
    }
  } look(f, f.machine().clock.now() + Millis(9000));
  f.machine().setScript(&look);
  const Micros before = f.machine().clock.now();
  ReportLineProblem(d);
  f.machine().setScript(&f);
  EXPECT_TRUE(look.shown);
  EXPECT_GE(f.machine().clock.now() - before, Millis(10000));
  EXPECT_FALSE(f.screenHas("/dev/x not found"));
}

}  // namespace
}  // namespace durnax
