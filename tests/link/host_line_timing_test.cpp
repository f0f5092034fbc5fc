// The link behind a host line: the peer writes whole frames at once and the program reads
// them in batches, or is not scheduled for a while. Characters then carry the times they
// could have arrived on the line, so that the watchdog judges the line and a reply is looked
// at before the next one overwrites it.
#include <gtest/gtest.h>

#include "app/durnax.h"
#include "link/config_upload.h"
#include "link/converter_queries.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "tests/harness/link_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;

// The program stops for `pause` every `period`, as on a busy PC: the clock goes on, nothing
// runs meanwhile, and what fell due is delivered when it runs again.
class BusyPc : public InputScript {
 public:
  BusyPc(InputScript& inner, Micros period, Micros pause)
      : inner_(inner), period_(period), pause_(pause) {}
  void onInputWait(Machine& m) override { inner_.onInputWait(m); }
  void onYield(Machine& m) override {
    inner_.onYield(m);
    if (next_ < 0) next_ = m.clock.now() + period_;
    if (m.clock.now() < next_) return;
    m.clock.advanceBy(pause_);
    next_ = m.clock.now() + period_;
    ++stops;
  }
  int stops = 0;

 private:
  InputScript& inner_;
  Micros period_, pause_;
  Micros next_ = -1;
};

struct Upload {
  bool complete = false;
  std::uint32_t definitionQueries = 0;
  std::uint32_t parameterReads = 0;
  std::size_t variables = 0;
};

Upload ReadThrough(LinkFixture& f) {
  Durnax& d = f.d();
  f.run(Millis(300));
  const sim::Converter& conv = f.sim().converter();
  const std::uint32_t queries = conv.commandCount(command::kQuery);
  ReadConfiguration(d);
  Upload u;
  u.complete = !d.config.configIncomplete && d.config.configName == conv.softwareVersion();
  u.definitionQueries = conv.commandCount(command::kQuery) - queries;
  u.parameterReads = conv.commandCount(command::kReadAllParameters);
  u.variables = d.config.variableOrder.size();
  return u;
}

TEST(HostLineTiming, APeerWritingWholeFramesGivesTheSameUploadAsALine) {
  LinkFixture line("sim");
  const Upload clean = ReadThrough(line);
  ASSERT_TRUE(clean.complete);

  LinkFixture whole("sim:whole-frames");
  const Upload got = ReadThrough(whole);
  EXPECT_TRUE(got.complete);
  // Each step asked once: no reply was lost to the next frame or to a false silence.
  EXPECT_EQ(got.definitionQueries, clean.definitionQueries);
  EXPECT_EQ(got.parameterReads, clean.parameterReads);
  EXPECT_EQ(got.variables, clean.variables);
  EXPECT_FALSE(whole.d().config.resyncPending && whole.d().config.linkSilent);
}

TEST(HostLineTiming, AProgramStoppedNowAndThenStillReadsTheWholeConfiguration) {
  LinkFixture clean("sim");
  const Upload want = ReadThrough(clean);

  LinkFixture f("sim:whole-frames");
  BusyPc busy(f.ui, Millis(2000), Millis(300));
  f.machine().setScript(&busy);
  const Upload got = ReadThrough(f);
  EXPECT_GE(busy.stops, 2);
  EXPECT_TRUE(got.complete);
  EXPECT_EQ(got.definitionQueries, want.definitionQueries);
  EXPECT_EQ(got.variables, want.variables);
  f.machine().setScript(&f.ui);
}

// Stops the program once, for `pause`, when the clock has reached `at`.
class OneStop : public InputScript {
 public:
  explicit OneStop(InputScript& inner) : inner_(inner) {}
  void onInputWait(Machine& m) override { inner_.onInputWait(m); }
  void onYield(Machine& m) override {
    inner_.onYield(m);
    if (at < 0 || m.clock.now() < at) return;
    at = -1;
    m.clock.advanceBy(Millis(100));
  }
  Micros at = -1;

 private:
  InputScript& inner_;
};

TEST(HostLineTiming, AReplyIsLookedAtBeforeTheNextLongFrameOverwritesIt) {
  OneStop* stop = nullptr;
  LinkFixture f([&](testing::ScriptedLine& line) {
    line.respond = [&](const std::string&, Micros sent) {
      // The version reply and right behind it another long frame, both waiting in full
      // when the program runs again.
      std::vector<LineChar> out =
          testing::ScriptedLine::LongReply(sent + Millis(20), 0xE2, {2, 'V', '1'});
      out.pop_back();
      const std::vector<LineChar> next =
          testing::ScriptedLine::LongReply(out.back().time, 0xE3, {9, 9, 9, 9, 9, 9});
      out.insert(out.end(), next.begin(), next.end());
      stop->at = sent + Millis(16);
      return out;
    };
  });
  OneStop oneStop(f.ui);
  stop = &oneStop;
  f.machine().setScript(&oneStop);
  ReadVersion(f.d());
  EXPECT_EQ(f.d().config.configName, "V1");
  EXPECT_EQ(f.line().commands.size(), 1u);
  f.machine().setScript(&f.ui);
}

TEST(HostLineTiming, ARealSilenceIsStillSeenWithinASecond) {
  LinkFixture f("sim:whole-frames");
  Durnax& d = f.d();
  f.run(Millis(500));
  ASSERT_FALSE(d.config.linkSilent);
  const Micros from = f.machine().clock.now();
  f.sim().line().silence(from, 3 * kMicrosPerSecond);
  f.run(Millis(1000));
  EXPECT_TRUE(d.config.linkSilent);
}

}  // namespace
}  // namespace durnax
