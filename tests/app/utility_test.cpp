#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/access_code.h"
#include "app/converter_statistic.h"
#include "app/converter_status.h"
#include "app/durnax.h"
#include "app/utility_menu.h"
#include "link/converter_queries.h"
#include "platform/pc/program_halt.h"
#include "platform/pc/secret_file.h"
#include "protocol/commands.h"
#include "sim/converter.h"
#include "tests/harness/file_text.h"
#include "tests/harness/link_fixture.h"
#include "tests/harness/program_harness.h"
#include "tests/harness/temp_dir.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;
using testing::LinkFixture;
using testing::ProgramHarness;
using testing::ScriptedLine;

TEST(StatisticTexts, TimesSharesAndEnergy) {
  EXPECT_EQ(StatisticTimeText(36000), "   1: 0: 0");  // blanks, not zeros, fill the fields
  EXPECT_EQ(StatisticTimeText(36000 * 342 + 600 * 56 + 79), " 342:56: 7");
  EXPECT_EQ(StatisticTimeText(9), "   0: 0: 0");
  EXPECT_EQ(StatisticShareText(36000, 36000), "100.0%");
  EXPECT_EQ(StatisticShareText(18000, 36000), " 50.0%");
  EXPECT_EQ(StatisticShareText(1, 3), " 33.3%");
  EXPECT_EQ(StatisticShareText(1, 3000), "  0.0%");
  EXPECT_EQ(StatisticShareText(5, 0), "100.0%");  // no operating time yet: no division
  EXPECT_EQ(StatisticEnergyText(7680), "     1.000 kWh");
  EXPECT_EQ(StatisticEnergyText(7681), "     1.000 kWh");  // the odd half count is lost
  EXPECT_EQ(StatisticEnergyText(2 * 3840 * 152 + 8), "   152.001 kWh");
}

class UtilitySim : public ::testing::Test {
 protected:
  void SetUp() override {
    f.run(Millis(200));
    // The link is up; a re-synchronisation would read the configuration between the keys.
    d().config.resyncPending = false;
  }
  Durnax& d() { return f.d(); }
  sim::Converter& conv() { return f.sim().converter(); }
  std::string row(int r) { return f.ui.row(r); }

  LinkFixture f;
};

TEST_F(UtilitySim, StatusShowsTheVersionsAndTheInformationText) {
  EXPECT_THROW(ConverterStatus(d()), ProgramHalt);  // waits for a key
  EXPECT_EQ(row(5).substr(7, 23), "VCSW   : VCSW 3.17 K390");
  EXPECT_EQ(row(6).substr(7, 30), "CSW    : CSW 1.42 (2026-02-11)");
  EXPECT_EQ(row(7).substr(7, 21), "DURNAX : DURNAX V2.05");
  EXPECT_EQ(row(8).substr(7, 36), "K390 traction converter 80 V / 450 A");
  EXPECT_EQ(row(9).substr(7, 41), "Serial number 4711-0815, built 2026-03-02");
  EXPECT_EQ(row(11).substr(7, 10), std::string(10, ' '));
  EXPECT_EQ(conv().commandCount(command::kReadMemory), 1u);  // the end byte is in block 0
}

// The text the converter keeps comes back byte for byte whatever its length: nothing added
// or lost where one block ends and the next begins.
TEST_F(UtilitySim, TheInformationTextIsReadExactlyAcrossBlockBoundaries) {
  std::string lines;
  for (int i = 1; lines.size() < 1000; ++i)
    lines += "Line " + std::to_string(i) + " of what the converter says about itself\r\n";
  struct Case {
    std::size_t length;
    std::uint32_t blocks;
  } const cases[] = {{1000, 4}, {254, 1}, {255, 2}, {510, 2}, {511, 3}, {767, 4}, {0, 1}};
  for (const Case& c : cases) {
    const std::string text = lines.substr(0, c.length);
    conv().setInfoText(text);
    const std::uint32_t before = conv().commandCount(command::kReadMemory);
    EXPECT_EQ(ReadInfoText(d()), text) << c.length;
    EXPECT_EQ(conv().commandCount(command::kReadMemory) - before, c.blocks) << c.length;
  }
}

TEST_F(UtilitySim, StatisticIsReadContinuouslyAndF1ResetsItAfterTheQuestion) {
  f.ui.feed({"wait:500"});
  EXPECT_THROW(ConverterStatistic(d()), ProgramHalt);
  // Screen rows 7.. hold the times: the window's output starts at column 7, row 4.
  EXPECT_EQ(row(7).substr(7, 17), "Operation time : ");
  EXPECT_EQ(row(7).substr(30, 5), " 342:");
  EXPECT_EQ(row(8).substr(7, 12), "t (I = 0) : ");
  EXPECT_EQ(row(8).substr(55, 6), " 45.0%");
  EXPECT_EQ(row(14).substr(7, 9), "W_Bat  : ");
  EXPECT_EQ(row(14).substr(40, 4), " kWh");
  const std::uint32_t reads = conv().commandCount(command::kQuery);
  EXPECT_GT(reads, 3u);

  f.ui.feed({"F1", "n", "wait:300", "F1", "y", "wait:500"});
  EXPECT_THROW(ConverterStatistic(d()), ProgramHalt);
  EXPECT_EQ(conv().commandCount(command::kStatistics), 1u);
  EXPECT_EQ(row(7).substr(30, 8), "   0: 0:");
  EXPECT_EQ(row(14).substr(30, 9), "     0.00");
}

TEST(Utility, TheStatusScreenNeedsAnAnswer) {
  LinkFixture f("none");
  f.ui.watchFor("Converter Status");
  ConverterStatus(f.d());  // the failed test says so; no window, no key awaited
  ConverterStatistic(f.d());
  EXPECT_FALSE(f.ui.saw("Converter Status"));
}

// The information text from a converter that answers memory read n (from 1) with the
// payload `reply` gives (nothing: no answer), until the listing ends.
using InfoReply = std::optional<std::vector<std::uint8_t>>;
std::size_t InfoTextReads(const std::function<InfoReply(int)>& reply,
                          std::string* shown = nullptr) {
  int blocks = 0;
  LinkFixture f([&](ScriptedLine& line) {
    line.respond = [&](const std::string& cmd, Micros end) {
      if (static_cast<std::uint8_t>(cmd[1]) != command::kReadMemory) return std::vector<LineChar>{};
      ++blocks;
      const InfoReply payload = reply(blocks);
      if (!payload) return std::vector<LineChar>{};
      return ScriptedLine::LongReply(end, command::kReadMemory, *payload);
    };
    line.streamUntil = 0;
  });
  ListInfoText(f.d());
  if (shown) *shown = f.ui.row(1);
  return static_cast<std::size_t>(blocks);
}

TEST(Utility, TheInformationTextEndsWhateverTheConverterSends) {
  // Never an end byte: 64 blocks, then the screen goes on.
  EXPECT_EQ(InfoTextReads([](int) { return InfoReply(std::vector<std::uint8_t>(256, 'A')); }),
            static_cast<std::size_t>(kMaxInfoBlocks));
  // The end byte in the first block ends the listing there; what stands before it is shown.
  std::string shown;
  EXPECT_EQ(InfoTextReads([](int) { return InfoReply({'O', 'K', 0xFF, 'X'}); }, &shown), 1u);
  EXPECT_EQ(shown.substr(0, 3), "OK ");
  // No answer, and a block without a byte (a frame with its checksum only), end it too.
  EXPECT_EQ(InfoTextReads([](int) { return InfoReply(); }), 1u);
  EXPECT_EQ(InfoTextReads([](int block) {
              return InfoReply(block == 1 ? std::vector<std::uint8_t>(256, 'A')
                                          : std::vector<std::uint8_t>{});
            }),
            2u);
}

TEST(Utility, ParameterPasswordIsOfferedAtTheCustomerLevelOnly) {
  for (int level : {0, 1, 2}) {
    LinkFixture f("none");
    f.d().config.userLevel = static_cast<std::uint8_t>(level);
    f.ui.watchFor("Parameter password");
    f.ui.feed({"0"});
    UtilityMenu(f.d());
    EXPECT_EQ(f.ui.saw("Parameter password"), level == 2) << level;
  }
}

// Responses computed with an independent HMAC-SHA-256 for the key below: a service desk's
// tool must give the same answers.
const std::string kDeskKey = "service-desk-key-0001";

std::vector<unsigned char> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(AccessCode, ResponseIsTheKeyedHashOfTheChallenge) {
  const auto key = Bytes(kDeskKey);
  EXPECT_EQ(AccessResponse(key, 0), 14237u);
  EXPECT_EQ(AccessResponse(key, 1234), 42035u);
  EXPECT_EQ(AccessResponse(key, 99999), 10471u);
  EXPECT_EQ(AccessResponse(Bytes("another key of 16+"), 1234) == 42035u, false);

  struct Case {
    const char* answer;
    bool right;
  };
  for (const Case& c :
       {Case{"42035", true}, Case{" 42035 ", true}, Case{"42036", false}, Case{"042035", false},
        Case{"4203a", false}, Case{"-42035", false}, Case{"", false}}) {
    EXPECT_EQ(AccessAnswerRight(key, 1234, c.answer), c.right) << c.answer;
  }
  EXPECT_TRUE(AccessAnswerRight(key, 0, "14237"));
  EXPECT_FALSE(AccessAnswerRight({}, 1234, "42035"));  // no key: nothing is right
  for (int i = 0; i < 50; ++i) EXPECT_LT(DrawAccessChallenge(), kAccessChallenges);
}

TEST(AccessCode, KeyFilesThatCannotBeTrustedAreRefused) {
  const testing::TempDir dir("key");
  struct Case {
    const char* name;
    std::string content;
    fs::perms perms;
    const char* error;  // empty: taken
  };
  const Case cases[] = {
      {"good", kDeskKey, fs::perms::owner_read | fs::perms::owner_write, ""},
      {"readonly", kDeskKey, fs::perms::owner_read, ""},
      {"group", kDeskKey, fs::perms::owner_read | fs::perms::group_read,
       "open to group or others: run chmod 600 "},
      {"others", kDeskKey, fs::perms::owner_read | fs::perms::others_read,
       "open to group or others: run chmod 600 "},
      {"empty", "", fs::perms::owner_read, "empty"},
      {"short", "0123456789", fs::perms::owner_read, "shorter than 16 bytes"},
      {"large", std::string(kAccessKeyMaxBytes + 1, 'k'), fs::perms::owner_read,
       "larger than 4096 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFile(dir / c.name, c.content);
    fs::permissions(dir / c.name, c.perms);
    std::vector<unsigned char> key;
    std::string error;
    const bool taken =
        ReadSecretFile(dir / c.name, c.name, kAccessKeyMinBytes, kAccessKeyMaxBytes, key, error);
    EXPECT_EQ(taken, std::string(c.error).empty());
    EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error);
    EXPECT_EQ(key.empty(), !taken);
    if (taken) {
      EXPECT_EQ(key, Bytes(kDeskKey));
    }
    EXPECT_EQ(error.find(kDeskKey), std::string::npos);
  }
  std::vector<unsigned char> key;
  std::string error;
  EXPECT_FALSE(ReadSecretFile(dir / "missing", "missing", 16, 4096, key, error));
  EXPECT_EQ(error, "not found");
  EXPECT_FALSE(ReadSecretFile(dir.path(), "dir", 16, 4096, key, error));
  EXPECT_EQ(error, "not a regular file");
  fs::create_symlink(dir / "good", dir / "link");
  EXPECT_FALSE(ReadSecretFile(dir / "link", "link", 16, 4096, key, error));
}

// The program at the customer level with the access key of the settings.
class AccessCodeEntrySim : public ::testing::Test {
 protected:
  AccessCodeEntrySim()
      : p(ProgramHarness::Options{
            .files = {{"DURNAX.INI", "ACCESSKEYFILE desk.key\r\n"}, {"desk.key", kDeskKey}}}) {
    fs::permissions(p.directory() / "desk.key", fs::perms::owner_read | fs::perms::owner_write);
    p.start();
    EXPECT_TRUE(p.waitForText("Main Menu"));
    p.press("9");
    EXPECT_TRUE(p.screenHas("Parameter password"));
  }
  // Opens the entry; the challenge it shows, or -1 when it did not ask.
  long Ask() {
    p.press("7");
    for (int r = 1; r <= 25; ++r) {
      const std::string row = p.row(r);
      const auto at = row.find("Random=");
      if (at != std::string::npos) return std::stol(row.substr(at + 7, 5));
    }
    return -1;
  }
  void Answer(const std::string& code) {
    p.type(code);
    p.press("Enter");
  }

  ProgramHarness p;
};

TEST_F(AccessCodeEntrySim, TheRightResponseGivesFullAccess) {
  const long challenge = Ask();
  ASSERT_GE(challenge, 0);
  Answer(AccessCodeText(AccessResponse(Bytes(kDeskKey), static_cast<std::uint32_t>(challenge))));
  EXPECT_EQ(p.program().config.userLevel, 0);
  // The entry stays while the menu is open, and goes with the next visit.
  EXPECT_TRUE(p.screenHas("Parameter password"));
  p.press("0");
  p.press("9");
  EXPECT_TRUE(p.screenHas("Software version"));
  EXPECT_FALSE(p.screenHas("Parameter password"));
}

TEST_F(AccessCodeEntrySim, ThreeWrongAnswersEndTheTriesOfTheRun) {
  for (int i = 0; i < 3; ++i) {
    const long challenge = Ask();
    ASSERT_GE(challenge, 0) << i;
    const std::uint32_t right =
        AccessResponse(Bytes(kDeskKey), static_cast<std::uint32_t>(challenge));
    Answer(AccessCodeText((right + 1) % kAccessChallenges));
  }
  EXPECT_EQ(Ask(), -1);
  EXPECT_EQ(p.program().config.userLevel, 2);
  EXPECT_EQ(p.program().app.wrongAccessCodes, 3);
}

TEST(AccessCodeEntry, WithoutAKeyEveryAnswerIsRefusedAndThatIsSaidOnce) {
  LinkFixture f("none");
  f.d().config.userLevel = 2;
  f.ui.watchFor("No access key is configured");
  f.ui.feed({"1", "2", "Enter", "x"});
  AccessCodeEntry(f.d());
  EXPECT_TRUE(f.ui.saw("No access key is configured"));
  f.ui.watchFor("(ACCESSKEYFILE in DURNAX.INI)");
  f.ui.feed({"1", "2", "Enter"});
  AccessCodeEntry(f.d());
  EXPECT_FALSE(f.ui.saw("(ACCESSKEYFILE in DURNAX.INI)"));
  EXPECT_EQ(f.d().config.userLevel, 2);

  // After three wrong answers the entry says why it does not ask.
  f.d().app.wrongAccessCodes = 3;
  f.ui.watchFor("Three wrong codes");
  AccessCodeEntry(f.d());
  EXPECT_TRUE(f.ui.saw("Three wrong codes"));
}

TEST(AccessCodeEntry, AKeyFileOthersMayReadIsRefusedAtStartUp) {
  ProgramHarness p(ProgramHarness::Options{
      .files = {{"DURNAX.INI", "ACCESSKEYFILE desk.key\r\n"}, {"desk.key", kDeskKey}}});
  fs::permissions(p.directory() / "desk.key", fs::perms::owner_read | fs::perms::others_read);
  p.start();
  EXPECT_TRUE(
      p.waitForText("Access key desk.key: open to group or others: run chmod 600 desk.key"));
  EXPECT_FALSE(p.screenHas(kDeskKey));
  p.press("Enter");
  EXPECT_TRUE(p.waitForText("Main Menu"));
  EXPECT_TRUE(p.program().app.accessKey.Empty());
}

// The text of a warning box: its rows between the frame's sides, without the blanks, which
// the wrapping moves.
std::string WarningTextWithoutBlanks(const ProgramHarness& p) {
  std::string text;
  for (int r = 1; r <= 25; ++r) {
    const std::string row = p.row(r);
    const auto left = row.find('\xB3');
    const auto right = row.rfind('\xB3');
    if (left == std::string::npos || right == left) continue;
    for (char ch : row.substr(left + 1, right - left - 1))
      if (ch != ' ') text += ch;
  }
  return text;
}

TEST(AccessCodeEntry, TheWarningNamesTheFileToFixInFullAndSaysHowWithABlankInItsPath) {
  ProgramHarness p;
  const fs::path folder = p.directory() / "service keys of the workshop" / "converter K390 desk";
  fs::create_directories(folder);
  const fs::path key = folder / "desk access.key";
  testing::WriteFile(key, kDeskKey);
  fs::permissions(key, fs::perms::owner_read | fs::perms::group_read);
  testing::WriteFile(p.directory() / "DURNAX.INI", "ACCESSKEYFILE " + key.string() + "\r\n");
  p.start();
  ASSERT_TRUE(p.waitForText("Access key"));
  std::string expected = "Access key " + key.string() +
                         ": open to group or others: run chmod 600 '" + key.string() + "'";
  std::erase(expected, ' ');
  EXPECT_EQ(WarningTextWithoutBlanks(p), expected);
  p.press("Enter");
  EXPECT_TRUE(p.waitForText("Main Menu"));
}

}  // namespace
}  // namespace durnax
