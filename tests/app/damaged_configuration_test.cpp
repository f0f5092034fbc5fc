// The program driven through its screens with a configuration whose numbers point outside
// their tables, and with too little extended memory to park the shared lines: every screen
// shows the tables' spare entries or the lines it owns, never memory behind a table or a
// buffer that was given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/durnax.h"
#include "config/config_file_codec.h"
#include "tests/harness/program_harness.h"

namespace durnax {
namespace {

using testing::ProgramHarness;

constexpr const char* kSpareUnit = "spunit";

// A project of twelve variables and twelve parameters, each named after its number, with
// bars and boxes on the display; every format number is `format`, error 7 is "Overcurrent".
std::vector<std::pair<std::string, std::string>> ProjectFiles(int format) {
  Configuration c;
  for (int n = 1; n <= 12; ++n) {
    VariableDef& v = c.variableDefs[n];
    v.name = "VAR_";
    v.name += std::to_string(n);
    v.formatIndex = static_cast<std::uint8_t>(format);
    v.accessLevel = 1;
    v.instrA = n <= 2;
    v.instrD = n > 2 && n <= 6;
    v.instrB = n == 7;
    ParameterDef& p = c.parameterDefs[n];
    p.name = "PAR_";
    p.name += std::to_string(n);
    p.formatIndex = static_cast<std::uint8_t>(format);
    p.accessLevel = 1;
  }
  c.variableDefs[12].name = "ERR_CODE";
  c.formatDefs[Configuration::kSpareFormat].unit = kSpareUnit;
  for (int n = 0; n < 256; ++n) c.errorTexts[n] = "Overcurrent";
  c.configName = "V1.0";
  return {{"DEFAULT.CFV", VariableFileBytes(c)},
          {"DEFAULT.CFP", ParameterFileBytes(c)},
          {"DEFAULT.CFF", FormatFileBytes(c)},
          {"DEFAULT.ERR", ErrorFileBytes(c)},
          {"DEFAULT.DAT", ConfigNameFileBytes(c)}};
}

ProgramHarness::Options Project(int format, std::uint32_t xmsKb = 16384) {
  ProgramHarness::Options o;
  o.files = ProjectFiles(format);
  o.xmsKb = xmsKb;
  return o;
}

void Press(ProgramHarness& h, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) h.press(k);
}

// Format numbers just past the table and far past it, in every variable and parameter, a
// trace channel, a diagram curve and the error code variable out of range: each screen opens
// and closes, and the trace set-up shows the spare format's unit.
TEST(DamagedConfiguration, EveryScreenShowsTheSpareEntryForNumbersOutsideItsTables) {
  const struct {
    const char* what;
    std::vector<std::string> keys;  // from the main menu to the screen and back
    const char* shows;              // a text of the screen while it is open
  } screens[] = {
      {"EDIT Display", {"1"}, "VAR_1"},
      {"EDIT Parameter", {"2"}, "PAR_1"},
      {"DISPLAY Instruments", {"4"}, nullptr},
      {"Timing Diagram", {"6"}, nullptr},
      {"PC trace", {"A", "1"}, "PC long time trace"},
      {"Converter trace", {"A", "2"}, "Converter internal trace"},
  };
  for (int format : {81, 82, 255}) {
    for (const auto& s : screens) {
      SCOPED_TRACE(std::string(s.what) + ", format " + std::to_string(format));
      ProgramHarness h(Project(format));
      h.start();
      ASSERT_TRUE(h.waitForText("Main Menu"));
      Durnax& d = h.program();
      ASSERT_EQ(d.config.variableDefs[1].name, "VAR_1");
      d.config.errorCodeVariable = 300;
      d.trace.slowTraceSet.channels[0] = 1;
      d.trace.slowTraceSet.channelCount = 1;
      d.trace.fastTraceSet.channels[0] = 2;
      d.trace.fastTraceSet.channelCount = 1;
      d.diagram.panes[0].curves[1] = 999;
      d.diagram.panes[0].curves[2] = -7;
      Press(h, s.keys);
      h.wait(Millis(300));
      ASSERT_FALSE(h.ended());
      if (s.shows) {
        EXPECT_TRUE(h.screenHas(s.shows));
      }
      if (s.keys.front() == "A") {
        EXPECT_TRUE(h.screenHas(kSpareUnit)) << "the level's unit";
        EXPECT_FALSE(h.screenHas("Overcurrent"));
      }
      h.press("Esc");
      h.wait(Millis(300));
      if (!h.screenHas("Main Menu")) h.press("Esc");
      EXPECT_TRUE(h.waitForText("Main Menu")) << h.row(12);
      ASSERT_FALSE(h.ended());
    }
  }
}

// With too little extended memory to park the shared lines, a screen opened from a list
// screen keeps them in a copy and puts them back when it closes; the list beneath then goes
// on over its own lines (under the sanitizers: never over a buffer that was given back).
TEST(DamagedConfiguration, AListKeepsItsLinesWhenAScreenOverItCouldNotParkThem) {
  const struct {
    const char* what;
    std::uint32_t xmsKb;
    std::vector<std::string> keys;
    const char* line;  // a line of the list beneath, in the shared lines after the last key
  } paths[] = {
      {"parameter file chooser over the parameter editor",
       128,
       {"2", "F3", "Esc", "Down"},
       "PAR_3"},
      {"variable chooser over the trace set-up", 128, {"A", "1", "Enter", "Esc", "Down"}, "VAR_1"},
      {"project chooser over the display editor", 128, {"1", "F3", "Esc", "Down"}, "VAR_3"},
      {"parameter editor over the display screen, its save",
       400,
       {"4", "P", "F2", "Esc", "Down"},
       "PAR_3"},
      {"parameter editor at the default size", 16384, {"2", "F3", "Esc", "Down"}, "PAR_3"},
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(p.what);
    ProgramHarness h(Project(1, p.xmsKb));
    h.start();
    ASSERT_TRUE(h.waitForText("Main Menu"));
    Press(h, p.keys);
    ASSERT_FALSE(h.ended());
    bool found = false;
    for (int k = 0; k < 40 && !found; ++k)
      found = h.program().ui.line(k).find(p.line) != std::string::npos;
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace durnax
