// Random input for the receive handler and both definition parsers: whatever arrives, no
// crash, no write outside the tables, and the handler's state stays within its bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "link/definition_parser.h"
#include "link/receive_interrupt.h"
#include "tests/harness/floor_fixture.h"

namespace durnax {
namespace {

TEST(LinkFuzz, RandomCharactersKeepTheReceiveStateInBounds) {
  testing::LinkFloorFixture f;
  LinkContext& d = f.d();
  std::mt19937 rng(20240611);
  // Mostly clean data and headers, as on a line, with every other status mixed in.
  const std::uint8_t statuses[] = {0x01, 0x01, 0x01, 0x05, 0x04, 0x09, 0x11, 0x03, 0x0D, 0x1F};
  for (int run = 0; run < 40; ++run) {
    d.ui.debugMode = run % 2;
    d.config.CaptureFlag = run % 3 != 0;
    d.link.awaitedParameter = static_cast<std::int16_t>(rng() % 700);
    const bool longFrames = run % 4 == 0;
    for (int i = 0; i < 20000; ++i) {
      std::uint8_t status = statuses[rng() % std::size(statuses)];
      if (rng() % 50 == 0) status = static_cast<std::uint8_t>(rng());
      std::uint8_t byte = static_cast<std::uint8_t>(rng());
      // Long replies need long runs of data bytes to reach the end of the buffer.
      if (longFrames && status == 0x05 && rng() % 8) status = 0x01;
      ReceiveCharacter(d, status, byte);
      const LinkState& l = d.link;
      ASSERT_LE(l.frameIndex, 6000);
      ASSERT_GE(l.lineErrorCount, 0);
      ASSERT_LE(l.lineErrorCount, 30);
      ASSERT_LE(l.receiveLength, 6000);
      ASSERT_LT(l.TraceRingIndex, kTraceRingSize);
      ASSERT_LE(l.currentHeader, 255);
    }
  }
}

TEST(LinkFuzz, RandomDefinitionTextsStayInsideTheTables) {
  Configuration c;
  InitConfiguration(c);
  LinkState l;
  std::mt19937 rng(7);
  static constexpr char kAlphabet[] = "#@^$![*:&,0123456789.-+eE x\0Z";
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  for (int run = 0; run < 3000; ++run) {
    std::string text;
    const std::size_t n = rng() % 400;
    for (std::size_t i = 0; i < n; ++i)
      text.push_back(rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng()));
    l.definitionTable = static_cast<std::int16_t>(run % 3);
    ParseDefinitions(c, l, text);
    ASSERT_GE(l.definitionNumber, 0);
    ASSERT_LT(l.definitionNumber, Configuration::kParameters);
    ApplyFormatDefaults(c);
    ParseErrorDefinitions(c, text);
    for (const FormatDef& f : c.formatDefs) {
      ASSERT_TRUE(std::isfinite(f.factor.toDouble()));
      ASSERT_NE(f.factor.toDouble(), 0.0);
      ASSERT_LE(f.unit.size(), 8u);
    }
    for (const std::string& e : c.errorTexts) ASSERT_LE(e.size(), 16u);
    for (const VariableDef& v : c.variableDefs) ASSERT_LE(v.name.size(), 16u);
  }
}

}  // namespace
}  // namespace durnax
