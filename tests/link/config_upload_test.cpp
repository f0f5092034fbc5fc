#include "link/config_upload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/durnax.h"
#include "link/parameter_exchange.h"
#include "sim/converter.h"
#include "sim/simulator_backend.h"
#include "tests/harness/link_fixture.h"
#include "tests/harness/program_harness.h"

namespace durnax {
namespace {

using testing::LinkFixture;

TEST(ConfigUpload, FillsEveryTableFromTheSimulator) {
  LinkFixture f;
  Durnax& d = f.d();
  f.run(Millis(200));
  ReadConfiguration(d);
  const sim::Converter& conv = f.sim().converter();
  const sim::ConverterDescription& desc = conv.description();
  EXPECT_EQ(d.config.configName, conv.softwareVersion());
  for (const auto& [n, v] : desc.variables) {
    EXPECT_EQ(d.config.variableDefs[n].name, v.name.substr(0, 16)) << n;
    EXPECT_EQ(d.config.variableDefs[n].formatIndex, v.format) << n;
  }
  for (const auto& [n, p] : desc.parameters) {
    EXPECT_EQ(d.config.parameterDefs[n].name, p.name.substr(0, 16)) << n;
    EXPECT_EQ(d.config.parameterDefs[n].value, conv.parameterValue(n)) << n;
  }
  for (int i = 1; i < 81; ++i)
    EXPECT_NEAR(d.config.formatDefs[i].factor.toDouble(), desc.formats[i].factor,
                1e-9 * std::abs(desc.formats[i].factor))
        << i;
  for (const auto& [n, text] : desc.errors) EXPECT_EQ(d.config.errorTexts[n], text.substr(0, 16));
  EXPECT_EQ(d.config.errorTexts[0], "OK");
  EXPECT_EQ(d.config.variableDefs[d.config.errorCodeVariable].name, "ERR_CODE");
  EXPECT_FALSE(d.config.variableOrder.empty());
}

// Parameter and variable frames carry no checksum: on a noisy line a damaged one must be
// dropped, never stored. The tables stay those of a clean read; every value read is the
// converter's, and what was dropped comes with a later ReadAllParameters.
TEST(ConfigUpload, ANoisyLineLeavesNoWrongValueBehind) {
  struct Case {
    const char* what;
    double sim::SimOptions::*rate;
    double value;
  };
  const Case cases[] = {{"noise", &sim::SimOptions::noiseRate, 0.05},
                        {"framing errors", &sim::SimOptions::framingErrorRate, 0.02}};
  for (const Case& c : cases) {
    LinkFixture f("sim:seed=3");
    Durnax& d = f.d();
    f.run(Millis(200));
    ReadConfiguration(d);
    ASSERT_FALSE(d.config.configIncomplete);
    const auto cleanParameters = d.config.parameterDefs;
    const auto cleanVariables = d.config.variableDefs;
    sim::Converter& conv = f.sim().converter();
    conv.options().*c.rate = c.value;
    f.ui.feed({"x"});  // typed meanwhile, discarded at the end of the upload
    ReadConfiguration(d);
    for (int n = 0; n < Configuration::kParameters; ++n) {
      const ParameterDef& p = d.config.parameterDefs[n];
      EXPECT_EQ(p.name, cleanParameters[n].name) << c.what << " " << n;
      if (p.value != cleanParameters[n].value && p.value != 0)
        ADD_FAILURE() << c.what << ": parameter " << n << " read as " << p.value;
    }
    for (int n = 0; n < Configuration::kVariables; ++n)
      EXPECT_EQ(d.config.variableDefs[n].name, cleanVariables[n].name) << c.what << " " << n;
    EXPECT_GT(d.link.droppedFrames, 0) << c.what;
    int missing = 0;
    for (int i = 0; i < 3; ++i) {
      ReadAllParameters(d);
      missing = 0;
      for (int n = 0; n < Configuration::kParameters; ++n)
        missing += d.config.parameterDefs[n].value != cleanParameters[n].value ? 1 : 0;
    }
    EXPECT_LE(missing, 3) << c.what;
  }
}

TEST(ConfigUpload, DisplaySettingsFollowTheNameAcrossUploads) {
  LinkFixture f;
  Durnax& d = f.d();
  f.run(Millis(200));
  ReadConfiguration(d);
  // SPEED is variable 1; a renamed variable loses its settings.
  VariableDef& speed = d.config.variableDefs[1];
  ASSERT_EQ(speed.name, "SPEED");
  speed.scaleMax = Real6::FromDouble(123.0);
  speed.instrA = 3;
  speed.sendFast = 1;
  d.config.variableDefs[2].scaleMax = Real6::FromDouble(77.0);
  d.config.variableDefs[2].name = "OLD_NAME";
  // Under another number the same name keeps them too.
  std::array<VariableDef, Configuration::kVariables> old = d.config.variableDefs;
  std::swap(old[1], old[50]);
  KeepDisplaySettings(d.config, old);
  EXPECT_EQ(d.config.variableDefs[1].scaleMax.toDouble(), 123.0);
  EXPECT_EQ(d.config.variableDefs[1].instrA, 3);

  // A key typed meanwhile is left for the screen that waits for keys after the upload (the
  // automatic upload on the link's return must not swallow it).
  f.ui.feed({"x"});
  ReadConfiguration(d);
  ASSERT_TRUE(f.machine().keyWaiting());
  EXPECT_EQ(f.machine().waitKey().ascii, 'x');
  EXPECT_EQ(d.config.variableDefs[1].scaleMax.toDouble(), 123.0);
  EXPECT_EQ(d.config.variableDefs[1].instrA, 3);
  EXPECT_EQ(d.config.variableDefs[1].sendFast, 1);
  const FormatDef& f2 = d.config.formatDefs[d.config.variableDefs[2].formatIndex];
  EXPECT_EQ(d.config.variableDefs[2].scaleMax, f2.defaultScaleMax);
  EXPECT_EQ(d.config.variableDefs[2].scaleStep, f2.defaultStep);
}

TEST(ConfigUpload, NoLinkChangesNothing) {
  LinkFixture f("none");
  Durnax& d = f.d();
  d.config.variableDefs[5].name = "KEEP";
  ReadConfiguration(d);
  EXPECT_EQ(d.config.variableDefs[5].name, "KEEP");
  EXPECT_EQ(d.config.configName, "NoConfig");
}

TEST(ConfigUpload, AReplyToAnotherQueryDoesNotFillTheTable) {
  int replies = 0;
  LinkFixture f([&](testing::ScriptedLine& line) {
    line.respond = [&](const std::string&, Micros sent) {
      // First a late variable text (sub-command 1), then the parameter text asked for.
      const std::uint8_t kind = replies++ == 0 ? 0x01 : 0x09;
      const std::string text = kind == 0x01 ? "#1@SPEED" : "#1@MAX_CURRENT";
      std::vector<std::uint8_t> payload(text.size() + 1, kind);
      std::copy(text.begin(), text.end(), payload.begin() + 1);
      return testing::ScriptedLine::LongReply(sent + Millis(2), 0xE2, payload);
    };
  });
  ReadParameterDefinitions(f.d());
  EXPECT_FALSE(f.d().link.transactionFailed);
  EXPECT_EQ(f.d().config.parameterDefs[1].name, "MAX_CURRENT");
  EXPECT_EQ(f.line().commands.size(), 2u);
}

// The program as the user runs it, against the built-in simulator.
TEST(ConfigUploadScreen, HeaderShowsTheVersionAndTheIndicatorFollowsTheLink) {
  testing::ProgramHarness::Options o;
  o.link = "sim";
  testing::ProgramHarness h(o);
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  h.wait(Millis(500));
  auto& sim = dynamic_cast<sim::SimulatorBackend&>(*h.program().link.uart->backend());
  const std::string version = sim.converter().softwareVersion();
  EXPECT_NE(h.row(25).find("< Communication OK >"), std::string::npos) << h.row(25);
  h.press("7");
  ASSERT_TRUE(h.waitForText("SW: <" + version + ">", 20 * kMicrosPerSecond)) << h.row(1);
  EXPECT_TRUE(h.waitForText("Main Menu"));
  EXPECT_EQ(h.program().config.variableDefs[1].name, "SPEED");

  // Silence: the indicator says so within a second, and the link recovers with the
  // converter's new version read again.
  const Micros now = h.machine().clock.now();
  sim.line().silence(now, 2 * kMicrosPerSecond, "VCSW 9.99");
  ASSERT_TRUE(h.waitForText("< No Data Received >", kMicrosPerSecond));
  EXPECT_LT(h.machine().clock.now() - now, kMicrosPerSecond);
  ASSERT_TRUE(h.waitForText("SW: <VCSW 9.99>", 30 * kMicrosPerSecond)) << h.row(1);
  EXPECT_TRUE(h.waitForText("< Communication OK >", 5 * kMicrosPerSecond)) << h.row(25);
  EXPECT_FALSE(h.program().config.resyncPending);
  h.press("Esc");
  h.press("y");
  // The configuration read is not saved: the program asks first.
  ASSERT_TRUE(h.waitForText("Save configuration?"));
  h.press("n");
  EXPECT_TRUE(h.ended());
  EXPECT_FALSE(h.machine().timer.installed());
}

TEST(ConfigUploadScreen, AnUploadCutShortIsMarkedAndReadAgainWhenTheLinkReturns) {
  testing::ProgramHarness::Options o;
  o.link = "sim";
  testing::ProgramHarness h(o);
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  auto& sim = dynamic_cast<sim::SimulatorBackend&>(*h.program().link.uart->backend());
  const std::string version = sim.converter().softwareVersion();
  ASSERT_TRUE(h.waitForText("SW: <" + version + ">", 30 * kMicrosPerSecond)) << h.row(1);
  // The silence cuts the parameter definitions short: that table stays as it was.
  const std::string name = h.program().config.parameterDefs[1].name;
  h.program().config.parameterDefs[1].name = "STALE";
  sim.line().silence(h.machine().clock.now() + Millis(1500), 8 * kMicrosPerSecond);
  h.press("7");
  EXPECT_TRUE(h.program().config.configIncomplete);
  EXPECT_EQ(h.program().config.parameterDefs[1].name, "STALE");
  EXPECT_TRUE(h.waitForText("SW: <" + version + "?>", 5 * kMicrosPerSecond)) << h.row(1);
  // Same version, but the tables are read again once the converter speaks.
  ASSERT_TRUE(h.waitForText("SW: <" + version + ">", 30 * kMicrosPerSecond)) << h.row(1);
  EXPECT_FALSE(h.program().config.configIncomplete);
  EXPECT_EQ(h.program().config.parameterDefs[1].name, name);
}

// A converter that streams its values but answers nothing at first (every reply lost): the
// start-up read is tried again after pauses that grow, as the status line says, and the
// configuration is read once the replies come through.
TEST(ConfigUploadScreen, AFailedStartUpReadIsTriedAgainUntilItSucceeds) {
  testing::ProgramHarness::Options o;
  o.link = "sim:drop-replies=1";
  testing::ProgramHarness h(o);
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  auto& sim = dynamic_cast<sim::SimulatorBackend&>(*h.program().link.uart->backend());
  const Configuration& c = h.program().config;
  ASSERT_TRUE(h.waitForText("< Config retry ", 30 * kMicrosPerSecond)) << h.row(25);
  std::vector<std::uint32_t> pauses;
  for (int i = 0; i < 120 && pauses.size() < 3; ++i) {
    h.wait(Millis(500));
    if (c.configRetryPause != 0 && (pauses.empty() || pauses.back() != c.configRetryPause))
      pauses.push_back(c.configRetryPause);
  }
  ASSERT_EQ(pauses.size(), 3u);
  EXPECT_EQ(pauses[1], 2 * pauses[0]);
  EXPECT_EQ(pauses[2], 2 * pauses[1]);
  EXPECT_TRUE(c.resyncPending);
  EXPECT_NE(h.row(1).find("SW: <NoConfig"), std::string::npos) << h.row(1);

  sim.converter().options().dropReplyRate = 0;
  const std::string version = sim.converter().softwareVersion();
  ASSERT_TRUE(h.waitForText("SW: <" + version + ">", 120 * kMicrosPerSecond)) << h.row(1);
  EXPECT_TRUE(h.waitForText("< Communication OK >", 5 * kMicrosPerSecond)) << h.row(25);
  EXPECT_FALSE(c.resyncPending);
  EXPECT_EQ(c.configRetryPause, 0u);
  EXPECT_EQ(c.variableDefs[1].name, "SPEED");
}

// Loading the project's configuration files is the user's choice of a configuration: the
// attempts to read the converter's stop.
TEST(ConfigUploadScreen, LoadingTheConfigurationFilesStopsTheAttempts) {
  testing::ProgramHarness::Options o;
  o.link = "sim:drop-replies=1";
  testing::ProgramHarness h(o);
  h.start();
  ASSERT_TRUE(h.waitForText("Main Menu"));
  ASSERT_TRUE(h.waitForText("< Config retry ", 30 * kMicrosPerSecond)) << h.row(25);
  h.press("8");
  ASSERT_TRUE(h.waitForText("LOAD Configuration"));
  h.press("2");
  h.press("Esc");
  ASSERT_TRUE(h.waitForText("< Communication OK >", 5 * kMicrosPerSecond)) << h.row(25);
  const Configuration& c = h.program().config;
  EXPECT_FALSE(c.resyncPending);
  EXPECT_EQ(c.configRetryPause, 0u);
  h.wait(20 * kMicrosPerSecond);
  EXPECT_NE(h.row(25).find("< Communication OK >"), std::string::npos) << h.row(25);
}

}  // namespace
}  // namespace durnax
