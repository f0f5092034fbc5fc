/*
 * Checks the Configuration tables as InitConfiguration leaves them, and the helpers that read and
 * change them. Each table is indexed through its own operator, which sends any number outside the
 * table to one spare entry, in reads and writes alike. Record encoders and decoders are compared
 * byte by byte with fixed layouts and then decoded back. ComputeInstrumentScale derives each
 * variable's unitsPerCount and zeroCount from its scale limits and its format's factor and offset.
 * The status indicator is pushed and popped through a fixed stack of eight.
 */
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/conversions.h"

namespace durnax {
namespace {

// Each test gets fresh tables: SetUp runs InitConfiguration on the heap-allocated Configuration,
// and c is only an alias for it, declared after owner so that owner is built first.
class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override { InitConfiguration(c); }
  // The tables are large: keep them off the stack.
  std::unique_ptr<Configuration> owner = std::make_unique<Configuration>();
  Configuration& c = *owner;
};

TEST_F(ConfigurationTest, StartUpDefaults) {
  EXPECT_EQ(c.errorTexts[0], "");
  // Error texts 1 to 255 start as their own decimal numbers; only entry 0, the spare, is empty.
  for (int n = 1; n <= 255; ++n) ASSERT_EQ(c.errorTexts[n], std::to_string(n));
  EXPECT_EQ(c.errorCounters[255], 0);
  EXPECT_TRUE(c.variableOrder.empty());
  EXPECT_EQ(c.receiveBuffer.size(), 6001u);
  EXPECT_EQ(c.statusIndicator.mode, 1);
  EXPECT_EQ(c.statusIndicator.column, 55);
  EXPECT_EQ(c.statusIndicator.row, 25);
  EXPECT_EQ(c.statusIndicatorDepth, 0);
  EXPECT_EQ(c.projectName, "DEFAULT");
  EXPECT_EQ(c.configName, "NoConfig");
  EXPECT_EQ(c.transmissionState, 2);
  EXPECT_TRUE(c.linkSilent && c.resyncPending && c.CaptureFlag);
  EXPECT_FALSE(c.sendFastMode);
  // Templates; the spare records included.
  EXPECT_EQ(c.variableDefs[0].scaleMax.toDouble(), 400.0);
  // Index 223 is the last variable record and still carries the template limits, as does entry 0,
  // the spare.
  EXPECT_EQ(c.variableDefs[223].scaleStep.toDouble(), 100.0);
  EXPECT_EQ(c.parameterDefs[600].formatIndex, 1);
  EXPECT_EQ(c.formatDefs[80].decimals, 1);
  EXPECT_EQ(c.formatDefs[80].factor.toDouble(), 1.0);
  // Template scale 0..400 with factor 1: 135/400 units per count, zero count 0.
  EXPECT_EQ(c.instrumentScale[1].unitsPerCount, Real6::FromDouble(135.0 / 400.0));
  EXPECT_EQ(c.instrumentScale[1].zeroCount.toDouble(), 0.0);
}

TEST_F(ConfigurationTest, ResetVariableDefsClearsTheLiveValuesOfVariablesOnly) {
  c.variableDefs[5].name = "Speed";
  c.variableValues[5] = 77;
  c.variableValues[240] = 9;
  ResetVariableDefs(c);
  EXPECT_EQ(c.variableDefs[5].name, "");
  EXPECT_EQ(c.variableValues[5], 0);
  // Entry 240 lies past the last variable number 223, so the reset leaves it alone.
  EXPECT_EQ(c.variableValues[240], 9);
}

// A number from outside (a damaged file, the converter) selects the table's spare entry
// when it lies outside the table, whatever its type, in reading and writing alike.
TEST_F(ConfigurationTest, NumbersOutsideATableSelectItsSpareEntry) {
  // Each table's spare entry gets a marker: format kSpareFormat, and entry 0 of the variables,
  // parameters and error texts; format 79 is a real entry and must stay its own.
  c.formatDefs[Configuration::kSpareFormat].unit = "spare";
  c.formatDefs[79].unit = "last";
  c.variableDefs[0].name = "spare";
  c.parameterDefs[0].name = "spare";
  c.errorTexts[0] = "spare";
  // Values sit just past a table's end (81, 256, 601), inside a larger table (255, 600), below
  // zero, and far beyond 16 and 32 bits, so the expected choice differs from table to table.
  const long long outside[] = {-1, -32768, 81, 255, 256, 600, 601, 70000, 1LL << 40};
  for (long long n : outside) {
    SCOPED_TRACE(n);
    // A number inside a table selects its own entry: 255 is a real error text but selects the
    // spare variable.
    EXPECT_EQ(c.formatDefs[n].unit == "spare", n > 80 || n < 0);
    EXPECT_EQ(c.variableDefs[n].name == "spare", n > 223 || n < 0);
    EXPECT_EQ(c.parameterDefs[n].name == "spare", n > 600 || n < 0);
    EXPECT_EQ(c.errorTexts[n] == "spare", n > 255 || n < 0);
  }
  // Unsigned index types follow the same rule: 255 as a uint8_t still exceeds 80, while 79 as a
  // size_t stays in range.
  EXPECT_EQ(c.formatDefs[std::uint8_t{255}].unit, "spare");
  EXPECT_EQ(c.formatDefs[std::size_t{79}].unit, "last");
  // VariableFormat applies both steps: variable 5000 becomes variable 0, whose formatIndex then
  // picks the format.
  EXPECT_EQ(VariableFormat(c, 5000).unit, c.formatDefs[c.variableDefs[0].formatIndex].unit);
  // Writes are redirected too: variable value -3 lands in entry 0.
  c.variableValues[-3] = 42;
  EXPECT_EQ(c.variableValues[0], 42);
}

// The record is a length byte and 16 name bytes, seven single bytes from offset 17, then scaleMin,
// scaleMax and scaleStep as six-byte reals, 42 bytes in all; scaleMax and scaleStep keep their
// default values.
TEST(ConfigurationRecords, VariableDefLayout) {
  VariableDef v;
  v.name = "Speed";
  v.formatIndex = 7;
  v.accessLevel = 2;
  v.instrA = 1;
  v.instrB = 1;
  v.sendFast = 1;
  v.scaleMin = Real6::FromDouble(1.0);
  const auto b = EncodeVariableDef(v);
  const std::vector<std::uint8_t> expected = {5,    'S', 'p', 'e', 'e', 'd',  0, 0, 0,
                                              0,    0,   0,   0,   0,   0,    0, 0,  // name
                                              7,    2,   0,   1,   0,   1,    1,     // bytes 17..23
                                              0x81, 0,   0,   0,   0,   0,           // scaleMin 1.0
                                              0x89, 0,   0,   0,   0,   0x48,   // scaleMax 400.0
                                              0x87, 0,   0,   0,   0,   0x48};  // scaleStep 100.0
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()), expected);
  const VariableDef back = DecodeVariableDef(b.data());
  EXPECT_EQ(back.name, "Speed");
  EXPECT_EQ(back.formatIndex, 7);
  EXPECT_EQ(back.instrB, 1);
  // instrD was never set, so its byte decodes as zero.
  EXPECT_EQ(back.instrD, 0);
  EXPECT_EQ(back.scaleMin, v.scaleMin);
  EXPECT_EQ(back.scaleStep, v.scaleStep);
}

// Layout: the 16-bit value low byte first, then the same 17-byte name field, then formatIndex and
// accessLevel, 21 bytes in all.
TEST(ConfigurationRecords, ParameterDefLayout) {
  ParameterDef p;
  p.value = 0xFFFE;
  p.name = "Imax";
  p.formatIndex = 3;
  p.accessLevel = 1;
  const auto b = EncodeParameterDef(p);
  const std::vector<std::uint8_t> expected = {0xFE, 0xFF, 4, 'I', 'm', 'a', 'x', 0, 0, 0, 0,
                                              0,    0,    0, 0,   0,   0,   0,   0, 3, 1};
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()), expected);
  const ParameterDef back = DecodeParameterDef(b.data());
  EXPECT_EQ(back.value, 0xFFFE);
  EXPECT_EQ(back.name, "Imax");
  EXPECT_EQ(back.formatIndex, 3);
  EXPECT_EQ(back.accessLevel, 1);
}

// Four six-byte reals sit at offsets 0, 6, 12 and 18, valueType and decimals are 16-bit
// little-endian numbers at 24 and 26, then a length byte at 28 and eight unit characters from 29.
TEST(ConfigurationRecords, FormatDefLayout) {
  FormatDef f;
  f.factor = Real6::FromDouble(0.5);
  f.valueType = -2;
  f.decimals = 3;
  f.unit = "km/h";
  const auto b = EncodeFormatDef(f);
  EXPECT_EQ(b[0], 0x80);   // factor 0.5
  EXPECT_EQ(b[6], 0);      // offset 0.0
  EXPECT_EQ(b[12], 0x89);  // defaultScaleMax 400.0
  EXPECT_EQ(b[18], 0x87);  // defaultStep 100.0
  EXPECT_EQ(b[24], 0xFE);  // valueType -2, low byte first
  EXPECT_EQ(b[25], 0xFF);
  EXPECT_EQ(b[26], 3);
  EXPECT_EQ(b[27], 0);
  EXPECT_EQ(b[28], 4);
  EXPECT_EQ(b[29], 'k');
  // Unused unit bytes are written as zeros.
  EXPECT_EQ(b[36], 0);
  const FormatDef back = DecodeFormatDef(b.data());
  EXPECT_EQ(back.valueType, -2);
  EXPECT_EQ(back.decimals, 3);
  EXPECT_EQ(back.unit, "km/h");
  EXPECT_EQ(back.factor.toDouble(), 0.5);
}

TEST(ConfigurationRecords, TextsAreCutOnEncodeAndClampedOnDecode) {
  VariableDef v;
  v.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26 characters for a 16-character field
  auto b = EncodeVariableDef(v);
  // Encoding keeps the first 16 characters and writes 16 as the length, so the name cannot spill
  // into byte 17.
  EXPECT_EQ(b[0], 16);
  EXPECT_EQ(b[17], 0);  // formatIndex untouched by the long name
  b[0] = 255;           // a damaged length byte
  // Decoding clamps the length byte to the 16-byte field rather than reading into the fields after
  // it.
  EXPECT_EQ(DecodeVariableDef(b.data()).name, "ABCDEFGHIJKLMNOP");

  std::array<std::uint8_t, FormatDef::kBytes> f{};
  // The same clamp holds for the eight-character unit field: length 200 yields all eight bytes.
  f[28] = 200;
  for (int i = 29; i < 37; ++i) f[i] = 'x';
  EXPECT_EQ(DecodeFormatDef(f.data()).unit, "xxxxxxxx");
}

TEST_F(ConfigurationTest, SortVariablesIgnoresCaseAndKeepsNumericOrderOfEqualNames) {
  c.variableDefs[5].name = "b";
  c.variableDefs[7].name = "A";
  c.variableDefs[9].name = "a";
  // Only named variables enter variableOrder; names compare after UpperText, byte by byte as
  // unsigned values, and ties keep the lower number first, so A (7) comes before a (9).
  SortVariables(c);
  EXPECT_EQ(c.variableOrder, (std::vector<std::uint8_t>{7, 9, 5}));

  c.variableDefs[0].name = "z";
  c.variableDefs[223].name = "\x84x";  // above 127: sorts after every letter
  c.variableDefs[100].name = "_";      // after "Z" in byte order
  SortVariables(c);
  // Variable 0 is listed once it has a name; after uppercasing, "Z" (0x5A) precedes "_" (0x5F),
  // which precedes byte 0x84.
  EXPECT_EQ(c.variableOrder, (std::vector<std::uint8_t>{7, 9, 5, 0, 100, 223}));
}

TEST(UpperTextTest, OnlyLettersAToZChange) {
  EXPECT_EQ(UpperText("abz AZ 09 _{\x84\xe4}"), "ABZ AZ 09 _{\x84\xe4}");
  EXPECT_EQ(UpperText(""), "");
}

TEST_F(ConfigurationTest, InstrumentScale) {
  struct Case {
    double scaleMin, scaleMax, factor, offset;
    double unitsPerCount, zeroCount;
    std::int16_t shown;
  };
  // Trace of the first row: unitsPerCount = 0.5 * 135 / (100 - -100), zeroCount = -100 / 0.5 + 10
  // = -190; shownValues gets zeroCount rounded halves away from zero, or 0 once its magnitude
  // reaches 32767.
  const Case cases[] = {
      {-100, 100, 0.5, 10, 0.5 * 135 / 200, 10 - 200, -190},
      {0, 135, 1, 2.5, 1, 2.5, 3},  // halves away from zero
      {0, 135, 1, -2.5, 1, -2.5, -3},
      {32767, 32768, 1, 0, 135, 32767, 0},  // exactly 32767: outside the range
      {-32767, 0, 1, 0, 135.0 / 32767, -32767, 0},
      {32766.4, 40000, 1, 0, 135 / (40000 - 32766.4), 32766.4, 32766},
  };
  for (const auto& k : cases) {
    c.variableDefs[3].scaleMin = Real6::FromDouble(k.scaleMin);
    c.variableDefs[3].scaleMax = Real6::FromDouble(k.scaleMax);
    c.variableDefs[3].formatIndex = 4;
    c.formatDefs[4].factor = Real6::FromDouble(k.factor);
    c.formatDefs[4].offset = Real6::FromDouble(k.offset);
    // The preset 1234 makes the expected 0 of the out-of-range rows prove an overwrite.
    c.shownValues[3] = 1234;
    ComputeInstrumentScale(c);
    EXPECT_NEAR(c.instrumentScale[3].unitsPerCount.toDouble(), k.unitsPerCount, 1e-9) << k.scaleMin;
    EXPECT_NEAR(c.instrumentScale[3].zeroCount.toDouble(), k.zeroCount, 1e-6) << k.scaleMin;
    EXPECT_EQ(c.shownValues[3], k.shown) << k.scaleMin;
  }
}

// Expected bytes computed outside this program with Python's fractions.Fraction: each
// operation's exact result rounded by hand to 40 significant bits, ties to even.
TEST_F(ConfigurationTest, InstrumentScaleComputesInTheRealType) {
  using Bytes = std::array<std::uint8_t, 6>;
  // Shared factor of the second and third rows, given as exact bytes.
  const Bytes tenth{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
  struct Case {
    Bytes scaleMin, scaleMax, factor, offset;
    Bytes unitsPerCount, zeroCount;
    std::int16_t shown;
  };
  const Case cases[] = {
      // 0.3 .. 0.9 with factor 0.7 and offset -0.5
      {{0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19},
       {0x80, 0x66, 0x66, 0x66, 0x66, 0x66},
       {0x80, 0x33, 0x33, 0x33, 0x33, 0x33},
       {0x80, 0, 0, 0, 0, 0x80},
       {0x88, 0x01, 0x00, 0x00, 0x80, 0x1D},
       {0x7D, 0x44, 0x92, 0x24, 0x49, 0x92},
       0},
      // -1.25 .. 1.25 with factor 0.1: the zero count is exactly -12.5
      {{0x81, 0, 0, 0, 0, 0xA0},
       {0x81, 0, 0, 0, 0, 0x20},
       tenth,
       {},
       {0x83, 0xCD, 0xCC, 0xCC, 0xCC, 0x2C},
       {0x84, 0, 0, 0, 0, 0xC8},
       -13},
      // -100 .. 100 with factor 0.1: exactly -1000
      {{0x87, 0, 0, 0, 0, 0xC8},
       {0x87, 0, 0, 0, 0, 0x48},
       tenth,
       {},
       {0x7D, 0xD7, 0xA3, 0x70, 0x3D, 0x0A},
       {0x8A, 0, 0, 0, 0, 0xFA},
       -1000},
  };
  for (const Case& k : cases) {
    // Inputs are built from raw bytes, so no conversion from double enters the computation.
    c.variableDefs[3].scaleMin = Real6{k.scaleMin};
    c.variableDefs[3].scaleMax = Real6{k.scaleMax};
    c.variableDefs[3].formatIndex = 4;
    c.formatDefs[4].factor = Real6{k.factor};
    c.formatDefs[4].offset = Real6{k.offset};
    ComputeInstrumentScale(c);
    // Comparing all six bytes catches a difference in the last bit, which EXPECT_NEAR would let
    // pass.
    EXPECT_EQ(c.instrumentScale[3].unitsPerCount.bytes, k.unitsPerCount) << k.shown;
    EXPECT_EQ(c.instrumentScale[3].zeroCount.bytes, k.zeroCount) << k.shown;
    EXPECT_EQ(c.shownValues[3], k.shown);
  }
}

TEST_F(ConfigurationTest, InstrumentScaleKeepsEarlierEntriesWithoutASpanOrFactor) {
  // With scaleMin equal to scaleMax there is no span, so entry 8 and its shown value keep what
  // they held.
  c.instrumentScale[8].zeroCount = Real6::FromDouble(42.0);
  c.shownValues[8] = 42;
  c.variableDefs[8].scaleMin = Real6::FromDouble(50.0);
  c.variableDefs[8].scaleMax = Real6::FromDouble(50.0);
  ComputeInstrumentScale(c);
  EXPECT_EQ(c.instrumentScale[8].zeroCount.toDouble(), 42.0);
  EXPECT_EQ(c.shownValues[8], 42);

  c.variableDefs[8].scaleMax = Real6::FromDouble(60.0);
  c.variableDefs[8].formatIndex = 250;  // beyond the table: the spare format 80
  c.formatDefs[80].factor = Real6{};    // factor 0: no zero count can be computed
  ComputeInstrumentScale(c);
  // A zero factor in the spare format likewise leaves the shown value untouched.
  EXPECT_EQ(c.shownValues[8], 42);
}

TEST_F(ConfigurationTest, StatusIndicatorStackHoldsEightAndIgnoresMore) {
  // Each push saves the current indicator and makes the given mode, column and row current, so
  // after eight pushes the column is 7.
  for (int i = 0; i < 8; ++i) PushStatusIndicator(c, 2, static_cast<std::uint8_t>(i), 3);
  EXPECT_EQ(c.statusIndicatorDepth, 8);
  const auto stackBefore = c.statusIndicatorStack;
  PushStatusIndicator(c, 4, 99, 99);  // ninth: nothing at all
  EXPECT_EQ(c.statusIndicatorDepth, 8);
  EXPECT_EQ(c.statusIndicator.column, 7);
  // The refused ninth push does not overwrite the stack's last slot either.
  EXPECT_EQ(c.statusIndicatorStack[7].column, stackBefore[7].column);

  // Eight pops unwind to the start-up indicator, mode 1 at column 55.
  for (int i = 0; i < 8; ++i) PopStatusIndicator(c);
  EXPECT_EQ(c.statusIndicatorDepth, 0);
  EXPECT_EQ(c.statusIndicator.mode, 1);
  EXPECT_EQ(c.statusIndicator.column, 55);
  PopStatusIndicator(c);  // empty: nothing
  EXPECT_EQ(c.statusIndicatorDepth, 0);
  EXPECT_EQ(c.statusIndicator.column, 55);
}

}  // namespace
}  // namespace durnax
