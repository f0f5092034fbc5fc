#include "app/error_buffers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/durnax.h"
#include "link/converter_queries.h"
#include "platform/pc/program_halt.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "tests/harness/link_fixture.h"

namespace durnax {
namespace {

using testing::LinkFixture;

TEST(ErrorBufferLines, CountThenTextOrNumber) {
  Configuration c;
  c.errorCounters[0] = 3;
  c.errorCounters[7] = 255;
  c.errorCounters[9] = 1;
  c.errorTexts[7] = "Pedal fault";
  EXPECT_EQ(ErrorCounterLine(c, 0), "  3 \xB3 Checksum");
  EXPECT_EQ(ErrorCounterLine(c, 7), "255 \xB3 Pedal fault");
  // Without a text the number stands for it, from now on in the table too.
  EXPECT_EQ(ErrorCounterLine(c, 9), "  1 \xB3 9");
  EXPECT_EQ(c.errorTexts[9], "9");
  // The sequence list shows the number and leaves the table as it was.
  c.errorTexts[40].clear();
  EXPECT_EQ(ErrorSequenceLine(c, 40), "40");
  EXPECT_EQ(c.errorTexts[40], "");
  EXPECT_EQ(ErrorSequenceLine(c, 7), "Pedal fault");
}

// The list box shows line k of the list at column 41 of row 6 + k.
std::string BoxLine(LinkFixture& f, int k, std::size_t length) {
  return f.ui.row(6 + k).substr(40, length);
}

class ErrorBuffersSim : public ::testing::Test {
 protected:
  explicit ErrorBuffersSim(const std::string& line = "sim") : f(line) {}
  void SetUp() override {
    f.run(Millis(200));
    // The link is up; a re-synchronisation would read the configuration between the keys.
    d().config.resyncPending = false;
    d().config.errorTexts[12] = "Low cell voltage";
    d().config.errorTexts[21].clear();
  }
  Durnax& d() { return f.d(); }
  sim::Converter& conv() { return f.sim().converter(); }

  LinkFixture f;
};

TEST_F(ErrorBuffersSim, CountersAreListedByNameAndLineBufferComesBack) {
  EXPECT_THROW(ShowErrorCounters(d()), ProgramHalt);  // the box stands when the keys run out
  EXPECT_TRUE(f.ui.screenHas(" Error Counters"));
  const char* lines[] = {"  3 \xB3 Checksum", "  1 \xB3 3", "  4 \xB3 7",
                         "  9 \xB3 Low cell voltage", "  2 \xB3 21"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(BoxLine(f, k, std::strlen(lines[k])), lines[k]) << k;
  EXPECT_EQ(BoxLine(f, 5, 10), std::string(10, ' '));
  EXPECT_EQ(d().config.errorTexts[21], "21");

  d().ui.setLine(0, "the caller's line");
  f.ui.feed({"Esc"});
  ShowErrorCounters(d());
  EXPECT_EQ(d().ui.line(0), "the caller's line");
}

TEST_F(ErrorBuffersSim, SequenceListsTheRingFromItsOldestEntryAndSkipsEmptyPlaces) {
  const auto texts = d().config.errorTexts;
  EXPECT_THROW(ShowErrorSequence(d()), ProgramHalt);
  EXPECT_TRUE(f.ui.screenHas(" Errorsequenz"));
  const char* lines[] = {"Low cell voltage", "7", "Low cell voltage", "3", "21",
                         "Low cell voltage"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(BoxLine(f, k, std::strlen(lines[k])), lines[k]) << k;
  EXPECT_EQ(BoxLine(f, 6, 10), std::string(10, ' '));
  // Shown by number, not given the number as a text.
  EXPECT_EQ(d().config.errorTexts[21], "");
  EXPECT_TRUE(d().config.errorTexts == texts);
}

TEST_F(ErrorBuffersSim, ClearingAsksFirst) {
  f.ui.feed({"n"});
  ClearErrorCounters(d());
  f.run(Millis(300));
  EXPECT_EQ(conv().commandCount(command::kClearErrors), 0u);
  EXPECT_EQ(conv().errorCounter(12), 9);

  f.ui.feed({"y"});
  ClearErrorCounters(d());
  f.run(Millis(300));
  EXPECT_EQ(conv().commandCount(command::kClearErrors), 1u);
  EXPECT_EQ(conv().errorCounter(12), 0);
  // An empty list is an empty box with its heading.
  EXPECT_THROW(ShowErrorCounters(d()), ProgramHalt);
  EXPECT_TRUE(f.ui.screenHas(" Error Counters"));
  EXPECT_EQ(BoxLine(f, 0, 10), std::string(10, ' '));
}

class ErrorBuffersIgnitionOff : public ErrorBuffersSim {
 protected:
  ErrorBuffersIgnitionOff() : ErrorBuffersSim("sim:ignition-off") {}
};

TEST_F(ErrorBuffersIgnitionOff, CountersAreNeitherReadNorClearedButTheSequenceIs) {
  ASSERT_TRUE(IgnitionOff(d()));
  f.ui.watchFor("The converter reports that its ignition is off");
  f.ui.feed({"Esc", "Esc"});
  ShowErrorCounters(d());
  ClearErrorCounters(d());
  EXPECT_TRUE(f.ui.saw("The converter reports that its ignition is off"));
  f.run(Millis(300));
  EXPECT_EQ(conv().commandCount(command::kReadEeprom), 0u);
  EXPECT_EQ(conv().commandCount(command::kClearErrors), 0u);

  f.ui.feed({"Esc"});
  ShowErrorSequence(d());
  EXPECT_EQ(conv().commandCount(command::kErrorSequence), 1u);

  conv().setIgnition(true);
  EXPECT_FALSE(IgnitionOff(d()));
}

TEST(ErrorBuffers, AnUnreadableEepromIsAFailedReading) {
  // The converter switches its ignition off between the status and the reading: its
  // blocks read "Z", and no list of zero counters appears.
  LinkFixture f("sim");
  f.run(Millis(200));
  f.sim().converter().setIgnition(false);
  f.ui.watchFor("E\xFDPROM Error");
  f.ui.feed({"x"});
  ReadErrorCounters(f.d());
  EXPECT_TRUE(f.ui.saw("E\xFDPROM Error"));
  EXPECT_TRUE(f.d().link.transactionFailed);
}

}  // namespace
}  // namespace durnax
