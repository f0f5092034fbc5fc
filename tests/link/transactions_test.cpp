#include "link/transactions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/durnax.h"
#include "link/converter_queries.h"
#include "link/parameter_exchange.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "sim/simulator_backend.h"
#include "tests/harness/link_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;
using testing::ScriptedLine;

TEST(ReplyChecksum, SumOfAllBytesMustBeZeroAndTheChecksumIsDropped) {
  struct Case {
    std::vector<std::uint8_t> reply;
    bool ok;
    int lengthAfter;
  };
  const Case cases[] = {
      {{0x08, 0x01, 0xF7}, true, 1},  // 3 bytes summing to 0 modulo 256
      {{0x08, 0x01, 0xF6}, false, 1},
      {{0x00, 0x00}, false, 1},  // receiveLength 1: never passes, unchanged
      {{0x00}, false, 0},
  };
  testing::UiFixture f;
  Durnax& d = f.d();
  for (const Case& c : cases) {
    std::copy(c.reply.begin(), c.reply.end(), d.config.receiveBuffer.begin());
    d.link.receiveLength = static_cast<std::int16_t>(c.reply.size() - 1);
    EXPECT_EQ(ReplyChecksumOk(d), c.ok);
    EXPECT_EQ(d.link.receiveLength, c.lengthAfter);
  }
}

TEST(Transact, RepliesFromTheSimulatorArriveBetweenItsFrames) {
  LinkFixture f;
  Durnax& d = f.d();
  f.run(Millis(200));
  EXPECT_FALSE(d.config.linkSilent);
  EXPECT_FALSE(TestCommunication(d));
  ReadVersion(d);
  EXPECT_EQ(d.config.configName, f.sim().converter().softwareVersion());
  EXPECT_TRUE(CheckToolVersion(d));
  EXPECT_EQ(d.config.toolVersionText, "DURNAX V2.05");
  ReadCswVersion(d);
  EXPECT_EQ(d.config.cswVersionText, f.sim().converter().description().cswVersion);
  int state = -1;
  EXPECT_TRUE(ReadRunState(d, state));
  EXPECT_EQ(state, 1);  // the recorder has not been started
}

TEST(Transact, ConverterThatKeepsStreamingWithoutAReplyFailsAfter100Frames) {
  LinkFixture f("sim:drop-replies=1");
  Durnax& d = f.d();
  f.run(Millis(100));
  SetCommand(d, command::kQuery, {command::kVersion});
  Transact(d, false, "");
  EXPECT_TRUE(d.link.transactionFailed);
  EXPECT_EQ(d.link.framesSinceSend, 101);
}

// Characters of one kind from `end` on, `count` of them, `gap` apart.
std::vector<LineChar> Trickle(Micros end, int count, Micros gap) {
  std::vector<LineChar> out;
  for (int i = 0; i < count; ++i) out.push_back({end + gap * (i + 1), 0x01, 1});
  return out;
}

TEST(Transact, TheReplyWaitEndsWhenBytesStopComingOrNoReplyCanFitAnyMore) {
  std::vector<std::uint8_t> longPayload(4000, 0x41);
  longPayload[0] = command::kVersion;
  struct Case {
    const char* what;
    std::function<std::vector<LineChar>(Micros)> reply;
    bool failed;
    Micros atLeast, atMost;  // from the start of sending, which takes 45 ms
  };
  const Case cases[] = {
      // A character every 40 ms is fewer than 10 in a window of more than 5 ticks.
      {"trickle", [](Micros end) { return Trickle(end, 100, Millis(40)); }, true, Millis(320),
       Millis(400)},
      // A long reply may stream for seconds while its bytes keep coming.
      {"long reply", [&](Micros end) { return ScriptedLine::LongReply(end, 0xE2, longPayload); },
       false, Millis(4000), Millis(5000)},
      // Data bytes without a frame header: no frame is counted and bytes keep coming, until
      // a full receive buffer and the frame budget, about 7.8 s at 9600 bit/s.
      {"no frame headers", [](Micros end) { return Trickle(end, 20000, ScriptedLine::kChar); },
       true, Millis(7000), Millis(9000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkFixture f([&](ScriptedLine& line) {
      line.respond = [&](const std::string&, Micros end) { return c.reply(end); };
    });
    Durnax& d = f.d();
    SetCommand(d, command::kQuery, {command::kVersion});
    const Micros start = f.machine().clock.now();
    Transact(d, false, "");
    const Micros took = f.machine().clock.now() - start;
    EXPECT_EQ(d.link.transactionFailed, c.failed);
    EXPECT_GT(took, c.atLeast);
    EXPECT_LT(took, c.atMost);
    if (!c.failed) {
      EXPECT_EQ(d.link.receiveLength, 4000);
      EXPECT_TRUE(ReplyChecksumOk(d));
    }
  }
}

// The program is not scheduled for 300 ms (a busy PC) just as the command has gone out; the
// short reply came meanwhile. It is taken: the progress window that passed during the stall
// does not fail a reply that had ended in it.
TEST(Transact, AShortReplyThatCameWhileTheProgramWasStoppedIsTaken) {
  Machine* machine = nullptr;
  LinkFixture f([&](ScriptedLine& line) {
    line.respond = [&](const std::string&, Micros end) {
      machine->clock.advanceBy(Millis(300));
      return ScriptedLine::LongReply(end + Millis(2), 0xE2, {0x20, 0x01});
    };
  });
  machine = &f.machine();
  Durnax& d = f.d();
  SetCommand(d, command::kQuery, {0x20});
  Transact(d, false, "");
  EXPECT_FALSE(d.link.transactionFailed);
  EXPECT_EQ(d.config.receiveBuffer[0], 0x20);
  EXPECT_EQ(d.config.receiveBuffer[1], 0x01);
  EXPECT_TRUE(ReplyChecksumOk(d));
}

// The simulator behind a host that stops the program for 300 ms after the first byte the
// program sends (a busy PC): that command reaches the converter split.
class StalledAfterFirstByte : public SerialBackend {
 public:
  StalledAfterFirstByte(Machine& machine, std::unique_ptr<SerialBackend> line)
      : machine_(machine), line_(std::move(line)) {}
  bool configure(const LineSettings& s) override { return line_->configure(s); }
  void send(std::uint8_t byte, Micros time) override {
    line_->send(byte, time);
    if (sent_++ == 0) machine_.clock.advanceBy(Millis(300));
  }
  void poll(Micros now, std::vector<LineChar>& out) override { line_->poll(now, out); }
  Micros nextArrival() const override { return line_->nextArrival(); }
  std::string name() const override { return "stalled simulator"; }

 private:
  Machine& machine_;
  std::unique_ptr<SerialBackend> line_;
  int sent_ = 0;
};

// The converter drops a command whose bytes come that far apart and does not reply; the
// command is sent again whole and its reply taken, also in the exchanges that have no
// transmissions to spare: the test of the line and the read of all parameters.
TEST(Transact, ACommandTheHostSplitIsSentAgainWhole) {
  const std::function<bool(Durnax&)> exchanges[] = {
      [](Durnax& d) { return !TestCommunication(d); },
      [](Durnax& d) {
        ReadAllParameters(d);
        return !d.link.transactionFailed;
      },
  };
  for (std::size_t i = 0; i < std::size(exchanges); ++i) {
    LinkFixture f("sim");
    Durnax& d = f.d();
    std::string error;
    auto sim = sim::CreateSimulatorBackend({}, f.machine().clock.now(), error);
    ASSERT_TRUE(sim) << error;
    d.link.uart->attachBackend(
        std::make_unique<StalledAfterFirstByte>(f.machine(), std::move(sim)));
    f.run(Millis(100));
    EXPECT_TRUE(exchanges[i](d)) << "exchange " << i;
  }
}

TEST(TransactChecked, AtMostSixTransmissionsAndAGoodSixthStillFails) {
  struct Case {
    int badReplies;
    bool failed;
    std::size_t transmissions;
  };
  for (const Case c : {Case{0, false, 1}, Case{4, false, 5}, Case{5, true, 6}, Case{9, true, 6}}) {
    int sent = 0;
    LinkFixture f([&](ScriptedLine& line) {
      line.respond = [&](const std::string&, Micros end) {
        const std::uint8_t delta = sent++ < c.badReplies ? 1 : 0;
        return ScriptedLine::LongReply(end, 0xE2, {8, 1, 2, 3, 4}, delta);
      };
    });
    Durnax& d = f.d();
    SetCommand(d, command::kQuery, {command::kStatistic});
    TransactChecked(d, false, "");
    EXPECT_EQ(d.link.transactionFailed, c.failed) << c.badReplies;
    EXPECT_EQ(f.line().commands.size(), c.transmissions) << c.badReplies;
  }
}

TEST(TransactChecked, CorruptRepliesFromTheSimulatorEndInFailure) {
  LinkFixture f("sim:checksum-errors=1");
  Durnax& d = f.d();
  f.run(Millis(100));
  ReadVersion(d);
  EXPECT_TRUE(d.link.transactionFailed);
  EXPECT_EQ(d.config.configName, "");
}

TEST(Parameters, WriteReadsBackAndRespectsTheUserLevel) {
  LinkFixture f;
  Durnax& d = f.d();
  f.run(Millis(100));
  ParameterDef& p = d.config.parameterDefs[1];
  p.name = "SPD_MAX_FWD";
  p.accessLevel = 1;
  struct Case {
    std::uint8_t userLevel;
    bool written;
  };
  std::int16_t value = 1000;
  for (const Case c : {Case{2, false}, Case{1, true}, Case{0, true}}) {
    d.config.userLevel = c.userLevel;
    ++value;
    EXPECT_EQ(WriteParameter(d, 1, value), c.written) << int(c.userLevel);
    EXPECT_EQ(f.sim().converter().parameterValue(1) == static_cast<std::uint16_t>(value),
              c.written);
  }
}

TEST(Parameters, ReadAllAwaitsTheHighestNamedParameter) {
  LinkFixture f;
  Durnax& d = f.d();
  f.run(Millis(100));
  ReadAllParameters(d);
  EXPECT_EQ(d.link.awaitedParameter, 1);  // no names yet
  d.config.parameterDefs[26].name = "CUR_KI";
  ReadAllParameters(d);
  EXPECT_EQ(d.link.awaitedParameter, 26);
  EXPECT_FALSE(d.link.transactionFailed);
  EXPECT_EQ(d.config.parameterDefs[26].value, f.sim().converter().parameterValue(26));
}

TEST(Parameters, FastListSendsTheFirstTenMarkedVariablesInNumberOrder) {
  LinkFixture f([](ScriptedLine&) {}, false);
  Durnax& d = f.d();
  const int marked[] = {3, 5, 8, 9, 20, 30, 31, 40, 41, 50, 60, 70};
  for (int n : marked) {
    d.config.variableDefs[n].name = std::string("V").append(std::to_string(n));
    d.config.variableDefs[n].sendFast = 1;
  }
  d.config.variableDefs[4].sendFast = 1;  // no name: not sent
  SetFastList(d, true);
  const auto& sent = f.line().commands;
  ASSERT_EQ(sent.size(), 11u);
  for (int slot = 0; slot < 10; ++slot)
    EXPECT_EQ(sent[slot], std::string({'\x1B', '\xE4', char(slot), char(marked[slot])}));
  EXPECT_EQ(sent[10], std::string("\x1B\xE4\xFF\x01", 4));
  EXPECT_TRUE(d.config.sendFastMode);
  SetFastList(d, false);
  EXPECT_EQ(sent.back(), std::string("\x1B\xE4\xFF\x00", 4));
  EXPECT_FALSE(d.config.sendFastMode);
}

TEST(ConverterQueries, ToolVersionNumbers) {
  struct Case {
    const char* text;
    double version;
  };
  const Case cases[] = {{"DURNAX V2.05", 2.05},
                        {"DURNAX V1.9", 1.9},
                        {"DURNAX V", 0.0},
                        {"DURNAX V2.0.1", 0.0},
                        {"DURNAX V12", 12.0}};
  // Read as a real: 2.05 is the real nearest to it.
  for (const Case& c : cases) EXPECT_NEAR(ToolVersionNumber(c.text), c.version, 1e-11) << c.text;
}

TEST(ConverterQueries, ErrorCountersSequenceAndStatistics) {
  LinkFixture f;
  Durnax& d = f.d();
  f.run(Millis(100));
  ReadErrorCounters(d);
  for (int e = 0; e < 256; ++e)
    EXPECT_EQ(d.config.errorCounters[e], f.sim().converter().errorCounter(e)) << e;
  ReadErrorSequence(d);
  EXPECT_FALSE(d.link.transactionFailed);
  ReadStatistic(d);
  EXPECT_FALSE(d.link.transactionFailed);
  EXPECT_GT(d.config.statisticCounters[0] + d.config.statisticCounters[1], 0);
}

}  // namespace
}  // namespace durnax
