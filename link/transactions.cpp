#include "link/transactions.h"

#include "link/link_context.h"
#include "link/uart_driver.h"
#include "protocol/commands.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::uint8_t kFrameBudget = 100;
constexpr std::uint16_t kProgressWindowTicks = 5;  // more than 5 ticks: a window has passed
constexpr std::uint16_t kProgressBytes = 10;
constexpr int kTransmissions = 6;
constexpr int kSplitCommandRepeats = 3;
// The most a line can carry before a reply must have ended: the frames of the budget and
// a reply that fills the receive buffer. A line that goes on without frame headers (an
// adapter that loses the ninth bit) neither spends the frame budget nor stops making
// progress, and would otherwise hold the transaction for ever.
constexpr std::uint32_t kMaxReplyCharacters =
    Configuration::kReceiveBufferBytes + (kFrameBudget + 1) * 8;
// Between two looks at the flags the foreground gives the line this long, unless the reply
// ends sooner.
constexpr Micros kPollPause = 200;

// One transmission of currentCommand and the wait for its reply; the box, when asked for,
// opens once the command has gone out.
void TransactOnce(LinkContext& d, bool openBox, std::string_view text) {
  LinkState& l = d.link;
  l.transactionFailed = false;
  d.machine.yield();
  // The loop reads the tick count without yielding, so that between the reply's end and the
  // test of its checksum no further character is taken, and at the time up to which the
  // characters have been counted, so that a program not scheduled for a while does not take
  // the characters still waiting for a silence.
  std::uint16_t start = static_cast<std::uint16_t>(d.machine.deliveredBiosTicks());
  std::uint16_t count = l.rxInterruptCount;
  std::uint16_t seen = count;
  std::uint32_t received = 0;
  UartSend(d, false);
  l.framesSinceSend = 0;
  if (openBox) OpenMessageBox(d, 40, 15, "   " + std::string(text) + "    ", "Receive Data", "");
  for (;;) {
    bool done = l.replyComplete;
    const std::uint16_t now = static_cast<std::uint16_t>(d.machine.deliveredBiosTicks());
    const std::uint16_t elapsed = static_cast<std::uint16_t>(now - start);
    received += static_cast<std::uint16_t>(l.rxInterruptCount - seen);
    seen = l.rxInterruptCount;
    bool failed = l.framesSinceSend > kFrameBudget || received > kMaxReplyCharacters;
    if (elapsed > kProgressWindowTicks) {
      if (static_cast<std::uint16_t>(l.rxInterruptCount - count) < kProgressBytes) {
        failed = true;
        ReadReceiveBuffer(d);
      } else {
        count = l.rxInterruptCount;
        start = now;
      }
    }
    // A reply that ended is taken, however long the line took by the time it is looked at:
    // after the program was not scheduled for a while, the reply that came meanwhile and the
    // window it came in end together.
    if (failed && !done) {
      l.transactionFailed = true;
      done = true;
    }
    if (done) break;
    d.machine.waitUntilWoken(d.machine.clock.now() + kPollPause);
  }
}

}  // namespace

void SetCommand(LinkContext& d, std::uint8_t code, std::initializer_list<std::uint8_t> args) {
  std::string& c = d.link.currentCommand;
  c.assign({static_cast<char>(command::kEscape), static_cast<char>(code)});
  for (std::uint8_t a : args) {
    if (c.size() >= 9) break;
    c.push_back(static_cast<char>(a));
  }
}

void SendOnly(LinkContext& d) {
  UartSend(d, true);
}

void Transact(LinkContext& d, bool showBox, std::string_view text) {
  // A command the host split (the program was not run for a while between two of its bytes)
  // never reached the converter whole, so it did not reply: such a transmission is repeated.
  // By the time it has failed the converter has long dropped the part it got; one that took
  // the late bytes as the rest of the command replied, and nothing is repeated.
  TransactOnce(d, showBox, text);
  for (int i = 0; i < kSplitCommandRepeats && d.link.transactionFailed && d.link.commandSplit; ++i)
    TransactOnce(d, false, text);
  if (showBox) CloseWindow(d);
}

void TransactChecked(LinkContext& d, bool showBox, std::string_view text,
                     std::optional<std::uint8_t> replyType) {
  if (d.machine.video.mode == TextVideo::kModeGraphics) showBox = false;
  int attempts = 0;
  bool ok = false;
  do {
    Transact(d, showBox, text);
    ok = ReplyChecksumOk(d) && (!replyType || d.config.receiveBuffer[0] == *replyType);
    ++attempts;
  } while (!ok && attempts < kTransmissions);
  // A good reply to the sixth transmission still counts as a failure.
  if (attempts >= kTransmissions) {
    d.link.transactionFailed = true;
    if (showBox) {
      OpenMessageBox(d, 40, 10, "No correct data received", "Error", "");
      d.screen.delay(1000);
      CloseWindow(d);
    }
  }
}

bool ReplyChecksumOk(LinkContext& d) {
  LinkState& l = d.link;
  if (l.receiveLength <= 1) return false;
  const std::vector<std::uint8_t>& buffer = d.config.receiveBuffer;
  std::uint8_t sum = 0;
  for (int i = 0; i <= l.receiveLength && i < static_cast<int>(buffer.size()); ++i)
    sum += buffer[i];
  --l.receiveLength;
  return sum == 0;
}

void NoDataWarning(LinkContext& d) {
  ShowWarning(d, "NO data received", false);
}

}  // namespace durnax
