/*
 * Drives the slow and fast trace screens with queued keys and checks the resulting TraceSet, the
 * beeps, the drawn form, the status line and the saved DURNAX.TSS. FormFixture opens a screen's
 * mask directly, so that EditTraceField and DrawTraceSet can be run on one field at a time. The
 * later tests call RunSlowTraceScreen or RunFastTraceScreen, or press menu keys A and 2 in a
 * started program harness. Keys are always queued with feed or press before the call that reads
 * them.
 */
#include "trace/trace_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "lists/mask_catalogue.h"
#include "lists/screen_mask.h"
#include "tests/harness/file_text.h"
#include "tests/harness/floor_fixture.h"
#include "tests/harness/program_harness.h"
#include "tests/harness/ui_fixture.h"
#include "tests/trace/trace_store_fixture.h"
#include "trace/trace_files.h"
#include "trace/trace_screens.h"
#include "ui/windows.h"

namespace durnax {
namespace {

using testing::TraceFixture;

constexpr std::array<const char*, 20> kNames = {
    "Speed", "Torque", "Current", "Voltage", "Temp", "Flux",  "Slip",  "Power",  "Ramp", "Limit",
    "Brake", "Drive",  "Fan",     "Pump",    "Load", "Angle", "Phase", "Ripple", "Bias", "Gain"};

// Counts the 800 Hz tones in the speaker log; a refused entry is expected to add exactly one.
int Beeps(testing::ScreenFixture& f) {
  int n = 0;
  for (const auto& e : f.machine().speaker.log()) n += e.hz == 800;
  return n;
}

// Gives variables 1 to 20 the names in kNames, so Current is variable 3 and Pump variable 14, then
// calls SortVariables.
void NameVariables(TraceContext& d) {
  for (std::size_t n = 0; n < kNames.size(); ++n) d.config.variableDefs[n + 1].name = kNames[n];
  SortVariables(d.config);
}

// A trace screen's form opened on its mask, over variables 1..20 with names.
struct FormFixture {
  TraceFixture f;
  TraceScreen s;

  // The slow screen scales sample times by 0.1 and the fast one by 1.0, so typing 0.5 on the slow
  // form stores 5, while 250 on the fast form stores 250.
  explicit FormFixture(TraceKind kind) {
    TraceContext& d = f.d();
    NameVariables(d);
    s.kind = kind;
    const MaskUse& mask = kind == TraceKind::kSlow ? kSlowTraceMask : kFastTraceMask;
    s.listState = mask.list;
    s.timeScale = Real6::FromDouble(kind == TraceKind::kSlow ? 0.1 : 1.0);
    EXPECT_TRUE(OpenMask(d, s.fieldTable, s.listState, mask.name, ""));
  }

  // Moves the cursor to the field the letter names and queues the keys that a chooser or pop-up
  // will read. It then hands the typed text to EditTraceField, so the keys are fed before the edit
  // runs.
  void edit(char letter, const std::string& text, const std::vector<std::string>& keys) {
    const MaskField& field = s.fieldTable[MaskLetter(letter)];
    s.listState.cur = field.line;
    s.listState.field = field.field;
    f.feed(keys);
    EditTraceField(f.d(), s, text);
  }
};

TEST(TraceScreen, FieldRules) {
  using Change = std::function<void(TraceSet&)>;
  struct Case {
    const char* name;
    TraceKind kind;
    char letter;
    std::string text;
    std::vector<std::string> keys;  // for the chooser or the mode pop-up
    Change before;
    Change expected;  // nothing: the set stays and nothing beeps
    bool beeps;
  };
  const Change none;
  const auto fiveChannels = [](TraceSet& t) {
    t.channels = {1, 2, 3, 4, 5};
    t.channelCount = 5;
  };
  // Fast shares above 100 beep, while 99 and 2 are pulled into 5 to 95. Slow seconds are capped by
  // the store size set below, so 60000 gives 13107 with 1 MB. A slow sample time of 0.01 s becomes
  // 0.1 and rounds to 0, and 7000 s becomes 70000, beyond 16 bits, so both are refused. Empty text
  // neither changes the set nor beeps.
  const Case cases[] = {
      {"fast share above 100", TraceKind::kFast, 'V', "150", {}, none, none, true},
      {"fast share to 95",
       TraceKind::kFast,
       'V',
       "99",
       {},
       none,
       [](TraceSet& t) { t.triggerAmount = 95; },
       false},
      {"fast share to 5",
       TraceKind::kFast,
       'V',
       " 2 ",
       {},
       none,
       [](TraceSet& t) { t.triggerAmount = 5; },
       false},
      {"slow seconds up to the 1 MB store",
       TraceKind::kSlow,
       'V',
       "60000",
       {},
       none,
       [](TraceSet& t) { t.triggerAmount = 13107; },
       false},
      {"slow seconds not a number", TraceKind::kSlow, 'V', "-1", {}, none, none, true},
      {"slow sample time 0.5 s",
       TraceKind::kSlow,
       'W',
       "0.5",
       {},
       none,
       [](TraceSet& t) { t.sampleTime = 5; },
       false},
      {"slow sample time rounds to 0", TraceKind::kSlow, 'W', "0.01", {}, none, none, true},
      {"slow sample time beyond 16 bits", TraceKind::kSlow, 'W', "7000", {}, none, none, true},
      {"fast sample time in ms",
       TraceKind::kFast,
       'W',
       "250",
       {},
       none,
       [](TraceSet& t) { t.sampleTime = 250; },
       false},
      {"level rounded to raw",
       TraceKind::kFast,
       'U',
       "12.5",
       {},
       none,
       [](TraceSet& t) { t.triggerLevel = 13; },
       false},
      {"negative level",
       TraceKind::kSlow,
       'U',
       "-3",
       {},
       none,
       [](TraceSet& t) { t.triggerLevel = -3; },
       false},
      {"level outside the format", TraceKind::kSlow, 'U', "40000", {}, none, none, true},
      {"level not a number", TraceKind::kSlow, 'U', "1,5", {}, none, none, true},
      {"empty level", TraceKind::kSlow, 'U', "", {}, none, none, false},
      {"empty share", TraceKind::kFast, 'V', "  ", {}, none, none, false},
      {"empty sample time", TraceKind::kSlow, 'W', "", {}, none, none, false},
      {"marker of an empty channel",
       TraceKind::kSlow,
       'N',
       "",
       {},
       [](TraceSet& t) {
         // Slot 4 is empty, so its marker has no channel to make the trigger.
         t.channels = {5, 6, 7};
       },
       none,
       false},
      {"marker makes channel 4 the trigger",
       TraceKind::kSlow,
       'N',
       "",
       {},
       [](TraceSet& t) {
         // Marking channel 4 swaps it with channel 1 and turns manual trigger into positive edge.
         t.channels = {5, 6, 7, 17};
         t.triggerMode = kManualTrigger;
       },
       [](TraceSet& t) {
         t.channels[0] = 17;
         t.channels[3] = 5;
         t.triggerMode = kPositiveEdge;
       },
       false},
      {"channel 3 of five cleared",
       TraceKind::kSlow,
       'C',
       "Current",
       {"Backspace", "Enter"},
       fiveChannels,
       [](TraceSet& t) {
         // Clearing the search line and pressing Enter drops channel 3. Channels 4 and 5 move up,
         // and the count falls from 5 to 4.
         t.channels = {1, 2, 4, 5};
         t.channelCount = 4;
       },
       false},
      {"channel 6 chosen by name",
       TraceKind::kFast,
       'F',
       "",
       {"P", "u", "Enter"},
       fiveChannels,
       [](TraceSet& t) {
         // Typing P and u reaches Pump, variable 14, for the sixth slot, and the count grows to 6.
         t.channels[5] = 14;
         t.channelCount = 6;
       },
       false},
      {"chooser left with Esc",
       TraceKind::kFast,
       'B',
       "Torque",
       {"Esc"},
       fiveChannels,
       none,
       false},
      {"trigger mode picked",
       TraceKind::kSlow,
       'X',
       "",
       {"Down", "Down", "Enter"},
       none,
       [](TraceSet& t) { t.triggerMode = kManualTrigger; },
       false},
      {"trigger mode pop-up left with Esc",
       TraceKind::kFast,
       'X',
       "",
       {"Down", "Esc"},
       none,
       none,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormFixture form(c.kind);
    // The slow seconds field is limited by the store size, so the size is pinned here for the
    // 13107 case.
    form.f.d().traceStore.sizeBytes = 1048576;  // a 1 MB store
    if (c.before) c.before(form.s.set);
    TraceSet expected = form.s.set;
    if (c.expected) c.expected(expected);
    const int beepsBefore = Beeps(form.f);
    // The chooser's search line starts with the field text; one Backspace per character.
    std::vector<std::string> keys = c.keys;
    // For Current, 7 characters long, six more Backspaces go in front of the case's one, emptying
    // the search line before Enter.
    if (!keys.empty() && keys[0] == "Backspace")
      keys.insert(keys.begin(), c.text.size() - 1, "Backspace");
    form.edit(c.letter, c.text, keys);
    EXPECT_EQ(form.s.set, expected);
    // setChanged must be set exactly in the cases that expect a change.
    EXPECT_EQ(form.s.setChanged, static_cast<bool>(c.expected));
    EXPECT_EQ(Beeps(form.f) - beepsBefore, c.beeps ? 1 : 0);
    // Closes the window OpenMask opened for this case's form.
    CloseWindow(form.f.d());
  }
}

TEST(TraceScreen, FormShowsTheSet) {
  FormFixture form(TraceKind::kFast);
  TraceContext& d = form.f.d();
  // Variable 3 gets factor 0.5 and unit Amp. The trigger level -7 of channel 1 therefore shows as
  // -7 * 0.5 = -3.50, followed by Amp.
  d.config.variableDefs[3].formatIndex = 7;
  d.config.formatDefs[7].unit = "Amp";
  d.config.formatDefs[7].factor = Real6::FromDouble(0.5);
  // Variable 40 has no name: its channel is dropped, the later ones move up and the count
  // follows, so that no empty slot is recorded.
  form.s.set.channels = {3, 40, 1};
  form.s.set.channelCount = 3;
  form.s.set.triggerLevel = -7;
  form.s.set.sampleTime = 12;
  form.s.set.triggerAmount = 30;
  struct Look {
    std::int32_t mode;
    const char* modeText;
    const char* marker;
  };
  // The K field shows an asterisk beside the trigger channel for an edge mode and a blank for
  // manual trigger.
  for (const Look& look :
       {Look{kNegativeEdge, " neg edge ", "*"}, Look{kManualTrigger, "  manual  ", " "}}) {
    SCOPED_TRACE(look.modeText);
    form.s.set.triggerMode = look.mode;
    DrawTraceSet(d, form.s);
    EXPECT_EQ(form.s.set.channels, (std::array<std::int32_t, 10>{3, 1}));
    EXPECT_EQ(form.s.set.channelCount, 2);
    const auto line = [&](char letter) {
      return d.ui.line(form.s.fieldTable[MaskLetter(letter)].line);
    };
    const auto at = [&](char letter, std::size_t length) {
      return line(letter).substr(form.s.fieldTable[MaskLetter(letter)].position - 1, length);
    };
    EXPECT_EQ(at('A', 8), " Current");
    EXPECT_EQ(at('B', 6), " Speed");
    EXPECT_EQ(at('C', 6), std::string(6, ' '));
    EXPECT_EQ(at('U', 10), "     -3.50");
    EXPECT_EQ(at('U', 16).substr(13), "Amp");
    EXPECT_EQ(at('V', 10), "        30");
    // With the fast screen's scale of 1.0, sampleTime 12 shows as 12.0.
    EXPECT_EQ(at('W', 10), "      12.0");
    EXPECT_EQ(at('X', 10), look.modeText);
    EXPECT_EQ(at('K', 1), look.marker);
  }
}

TEST(TraceScreen, HotKeysEditTheSlowSetAndF2SavesItEscDoesNot) {
  TraceFixture f;
  TraceContext& d = f.d();
  NameVariables(d);
  // A-l, A-d and A-t set level 7, share 3 and sample time 0.5 s, which is stored as 5. The mode
  // pop-up's two Downs pick manual trigger, and the final F2 leaves and saves the set.
  f.feed({"A-l",   "7",   "Enter", "A-d",  "3",    "Enter", "A-t", "0",     ".",   "5",
          "Enter", "A-m", "Enter", "Down", "Down", "Enter", "A-v", "Enter", "Esc", "F2"});
  // The share of 3 is checked against a 1 MB store.
  d.traceStore.sizeBytes = 1048576;
  d.trace.slowTraceSet.channelCount = 1;
  RunSlowTraceScreen(d);
  TraceSet expected = DefaultTraceSet();
  expected.channelCount = 1;
  expected.triggerLevel = 7;
  expected.triggerAmount = 3;
  expected.sampleTime = 5;
  expected.triggerMode = kManualTrigger;
  EXPECT_EQ(d.trace.slowTraceSet, expected);
  // The sampling took the set over as it was edited.
  EXPECT_EQ(d.trace.slow.slowTriggerMode, kManualTrigger);
  EXPECT_EQ(d.trace.slow.SlowSamplePeriod, 5);
  const auto saved = EncodeTraceSet(expected);
  EXPECT_EQ(testing::ReadFile(f.directory() / "DURNAX.TSS"),
            std::string(saved.begin(), saved.end()));

  // A second visit sets the sample time to 2 s, stored as 20, and leaves with Esc. The set in
  // memory keeps the change, but the file keeps the bytes F2 wrote earlier.
  f.feed({"A-t", "2", "Enter", "Esc"});
  RunSlowTraceScreen(d);
  EXPECT_EQ(d.trace.slowTraceSet.sampleTime, 20);
  EXPECT_EQ(testing::ReadFile(f.directory() / "DURNAX.TSS"),
            std::string(saved.begin(), saved.end()));
  EXPECT_TRUE(d.ui.openWindows.empty());
}

TEST(TraceScreen, SlowStateShowsInTheStatusLine) {
  struct Case {
    std::uint8_t state;
    std::vector<std::string> keys;
    const char* text;
  };
  // Without F1 the status shows the state as it was set; F1 switches stopped to running and
  // running to stopped. The wait gives the status line time to be drawn before Esc leaves.
  const Case cases[] = {
      {kSlowStopped, {"wait:200", "Esc"}, "State:   < stopped >"},
      {kSlowTriggered, {"wait:200", "Esc"}, "State:   < triggered >"},
      {kSlowStopped, {"F1", "wait:200", "Esc"}, "State:   < running >"},
      {kSlowRunning, {"F1", "wait:200", "Esc"}, "State:   < stopped >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::TraceStoreFixture store;
    testing::UiFixture& f = store.ui;
    TraceContext& d = f.d();
    d.config.linkSilent = false;  // a silent link takes the status line
    d.trace.slow.slowTraceState = c.state;
    f.watchFor(c.text);
    f.feed(c.keys);
    RunSlowTraceScreen(d);
    EXPECT_TRUE(f.saw(c.text));
    // Leaving the screen must bring the status indicator depth back to 0.
    EXPECT_EQ(d.config.statusIndicatorDepth, 0);
  }
}

TEST(TraceScreen, FastScreenNotesAConverterSetThatDiffers) {
  // The simulated converter records variables 1 and 2 every millisecond from a positive edge
  // at 0, 700 of its 1000 samples after the trigger.
  TraceSet converters = DefaultTraceSet();
  converters.channels = {1, 2};
  converters.channelCount = 2;
  converters.triggerAmount = 30;
  converters.postTriggerSamples = 700;
  converters.converterTraceLength = 1000;
  struct Case {
    TraceSet pcs;
    bool note;
  };
  TraceSet negative = converters;
  negative.triggerLevel = -1;
  // The default set differs from the converter's set, and so does the copy whose trigger level is
  // -1. Only the equal copy shows no note.
  for (const Case& c :
       {Case{DefaultTraceSet(), true}, Case{converters, false}, Case{negative, true}}) {
    SCOPED_TRACE(c.note);
    testing::ProgramHarness::Options o;
    o.link = "sim";
    testing::ProgramHarness h(o);
    h.start();
    ASSERT_TRUE(h.waitForText("< Communication OK >"));
    h.program().trace.fastTraceSet = c.pcs;
    h.press("A");
    h.press("2");
    ASSERT_TRUE(h.screenHas("Converter internal trace"));
    EXPECT_EQ(h.screenHas("< Converter data set not updated! >"), c.note);
    // The attribute at row 24, column 5 differs between the noted and plain cases.
    EXPECT_EQ(h.attr(24, 5), c.note ? 0x4F : 0x33);
    EXPECT_TRUE(h.waitForText("State:   < stopped >"));
    h.press("Esc");
    // The compare leaves the PC's set as it was; the form drops the channels, whose
    // variables have no names while no configuration has been read, and counts none.
    const auto withoutChannels = [](TraceSet t) {
      t.channels = {};
      t.channelCount = 0;
      return t;
    };
    EXPECT_EQ(h.program().trace.fastTraceSet.channelCount, 0);
    EXPECT_EQ(withoutChannels(h.program().trace.fastTraceSet), withoutChannels(c.pcs));
    EXPECT_TRUE(h.screenHas("Enhanced Trace Modes"));
  }
}

// Without the converter's set, F4 keeps the PC's set and shows the note, and F3 reads no
// recording: the store keeps what it holds.
TEST(TraceScreen, FastKeysWithoutTheConvertersSetKeepThePcsSetAndTheStore) {
  for (const char* key : {"F4", "F3"}) {
    SCOPED_TRACE(key);
    testing::ProgramHarness h;
    h.start();
    TraceContext& d = h.program();
    TraceSet pcs = DefaultTraceSet();
    pcs.channels[0] = 0;  // no configuration names a variable
    pcs.sampleTime = 7;
    d.trace.fastTraceSet = pcs;
    // writePos is set beforehand, so any read by F3 would show as a change.
    d.traceStore.writePos = 8192;
    h.press("A");
    h.press("2");
    ASSERT_TRUE(h.screenHas("Converter internal trace"));
    EXPECT_EQ(h.attr(24, 5), 0x33);
    h.press(key);
    EXPECT_EQ(h.attr(24, 5), 0x4F);
    EXPECT_FALSE(h.screenHas("Reading recorded data:"));
    h.press("Esc");
    TraceSet shown = pcs;
    shown.channelCount = 0;  // the form counts the channels it shows: none
    EXPECT_EQ(d.trace.fastTraceSet, shown);
    EXPECT_EQ(d.traceStore.writePos, 8192u);
  }
}

// A refused entry beeps and leaves the field showing the value it had, not what was typed.
TEST(TraceScreen, RefusedEntryShowsTheOldValueAgain) {
  struct Case {
    const char* hotKey;
    const char* typed;
    const char* row;
  };
  // Each row shows the fast screen's default: level 0.00, share 50 % and sample time 1.0 ms. The
  // value 101 is above the share limit, and abc and x are not numbers.
  const Case cases[] = {
      {"A-l", "abc", "Trigger level            0.00"},
      {"A-p", "101", "Pre-trigger share          50 %"},
      {"A-t", "x", "Sample time          1.0 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hotKey);
    testing::ProgramHarness h;
    h.start();
    h.press("A");
    h.press("2");
    ASSERT_TRUE(h.screenHas("Converter internal trace"));
    h.press(c.hotKey);
    h.press("Right");
    h.type(c.typed);
    h.press("Enter");
    // Waits two seconds before the screen is checked.
    h.wait(2 * kMicrosPerSecond);
    EXPECT_TRUE(h.screenHas(c.row));
    h.press("Esc");
  }
}

TEST(TraceScreen, MissingMaskReturnsWithItsMessage) {
  TraceFixture f;
  TraceContext& d = f.d();
  // The mask file holds only a mask named Other, so the fast screen's mask is missing.
  testing::WriteFile(f.directory() / "DURNAX.MSK",
                     "#Other\r\n\x9D"
                     "A\x9D\r\n");
  d.ui.setLine(0, "kept");
  const std::string warning = "missing mask: Converter internal trace";
  f.watchFor(warning);
  // Enter answers the warning, letting RunFastTraceScreen return.
  f.feed({"Enter"});
  RunFastTraceScreen(d);
  EXPECT_TRUE(f.saw(warning));
  EXPECT_EQ(d.ui.line(0), "kept");
  EXPECT_TRUE(d.ui.openWindows.empty());
  EXPECT_EQ(d.config.statusIndicatorDepth, 0);
  EXPECT_EQ(d.trace.fastTraceSet, DefaultTraceSet());
}

}  // namespace
}  // namespace durnax
