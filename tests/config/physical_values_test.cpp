/*
 * Checks the conversions between a 16-bit raw value and a physical Real6 through the format of a
 * variable or parameter: physical = (raw - offset) * factor, with raw read as signed for valueType
 * 0 and as unsigned for 1. PhysicalToRaw inverts this with rounding, a range check and an error
 * flag. Numbers outside the tables fall back to spare entries. The fixture points variable 1 and
 * parameter 1 at format 2, so each case only rewrites that format. Raw-value texts and the lookup
 * of parameters by name are checked as well.
 */
#include "config/physical_values.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/real6/decimal_text.h"
#include "ui/conversions.h"

namespace durnax {
namespace {

// Tables are heap-allocated, as in the configuration tests, and initialized before each test.
class PhysicalValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { InitConfiguration(c); }

  // Variable 1 and parameter 1 use format 2.
  void useFormat(const Real6& factor, const Real6& offset, std::int16_t valueType) {
    FormatDef& f = c.formatDefs[2];
    f.factor = factor;
    f.offset = offset;
    f.valueType = valueType;
    c.variableDefs[1].formatIndex = 2;
    c.parameterDefs[1].formatIndex = 2;
  }
  void useFormat(double factor, double offset, std::int16_t valueType) {
    useFormat(Real6::FromDouble(factor), Real6::FromDouble(offset), valueType);
  }
  // Factor and offset as the converter describes them, read as the upload reads them.
  void useFormat(const char* factor, const char* offset, std::int16_t valueType) {
    useFormat(Read(factor), Read(offset), valueType);
  }
  // If the text does not parse, the test fails without stopping, and r is returned as it stands.
  static Real6 Read(const char* text) {
    Real6 r;
    EXPECT_TRUE(ParseDecimalReal(text, r)) << text;
    return r;
  }

  std::unique_ptr<Configuration> owner = std::make_unique<Configuration>();
  Configuration& c = *owner;
};

TEST_F(PhysicalValuesTest, RawToPhysical) {
  struct Case {
    double factor, offset;
    std::int16_t valueType;
    std::uint16_t raw;
    double physical;
  } const cases[] = {
      {0.1, 0, -1, 0x0001, -1.0},
      {2.0, 100, 0, 0x8000, (-32768 - 100) * 2.0},
      {0.5, -10, 1, 30, 20.0},
  };
  // Each case runs through both paths: VariableToPhysical with the raw value passed in, and
  // ParameterToPhysical with it stored in parameter 1; in the third row unsigned 30 gives (30 -
  // -10) * 0.5 = 20.
  for (const auto& k : cases) {
    useFormat(k.factor, k.offset, k.valueType);
    c.parameterDefs[1].value = k.raw;
    EXPECT_NEAR(VariableToPhysical(c, k.raw, 1).toDouble(), k.physical, 1e-6) << k.raw;
    EXPECT_NEAR(ParameterToPhysical(c, 1).toDouble(), k.physical, 1e-6) << k.raw;
  }
}

TEST_F(PhysicalValuesTest, NumbersOutsideTheTablesUseTheSpareEntries) {
  c.variableDefs[0].formatIndex = 2;
  useFormat(3.0, 0, 0);
  // Variables 999 and -1 both use spare variable 0, now at format 2 with factor 3, so raw 2 gives
  // 6.
  EXPECT_EQ(VariableToPhysical(c, 2, 999), 6);
  EXPECT_EQ(VariableToPhysical(c, 2, -1), 6);
  c.variableDefs[1].formatIndex = 200;  // format 80: factor 1
  EXPECT_EQ(VariableToPhysical(c, 2, 1), 2);
  c.parameterDefs[0].value = 5;
  // Parameter 601 lies past 600, so parameter 0's value 5 is converted and comes out unchanged.
  EXPECT_EQ(ParameterToPhysical(c, 601), 5);
}

// The expected values of the two tables below were computed outside this program, with
// Python's fractions.Fraction: every operation's exact rational result rounded by hand to 40
// significant bits (ties to even), the quotient then rounded to an integer halves away from
// zero, and the texts written from the exact value of the real.
TEST_F(PhysicalValuesTest, PhysicalToRawComputesInTheRealType) {
  struct Case {
    const char *factor, *offset;
    std::int16_t valueType;
    const char* physical;  // as typed
    std::uint16_t raw, error;
  } const cases[] = {
      // x / 0.1 is exactly 12.5, -12.5, 2.5 and 32767.5, which round away from zero.
      {"0.1", "0", 0, "1.25", 13, 0},
      {"0.1", "0", 0, "-1.25", 0xFFF3, 0},
      {"0.1", "0", 0, "0.25", 3, 0},
      {"0.1", "0", 0, "3276.75", 0x8000, 1},  // 32768: out of range, low 16 bits written
      {"0.1", "0", 0, "3276.7", 32767, 0},
      {"0.1", "0", 1, "6553.5", 65535, 0},
      {"0.1", "0", 1, "6553.55", 65535, 0},  // 65535.4999...: 0.1 is a little above
      {"0.1", "100", 0, "1", 110, 0},
      {"0.01", "0", 0, "0.125", 13, 0},
      {"0.05", "-20", 1, "2.175", 24, 0},
      {"0.3", "0", 0, "0.45", 1, 0},
      {"1", "0", 1, "65535.4", 65535, 0},
      {"1", "0", 1, "65535.6", 0, 1},  // 65536
      {"1", "0", 1, "0.5", 1, 0},
      {"1", "0", 1, "-0.4", 0, 0},
      {"1", "0", 1, "-0.6", 0xFFFF, 1},
      {"1", "0", 0, "-32768.4", 0x8000, 0},
      {"1", "0", 0, "-32768.6", 0x7FFF, 1},  // -32769
      {"1", "0", 0, "-2.5", 0xFFFD, 0},
      {"1", "0", 0, "1e12", 0xFFFF, 1},  // beyond 32 bits: saturated, rejected
      {"0", "0", 0, "0", 0xFFFF, 1},     // factor 0: nothing can be converted
      {"0", "0", 0, "-1", 0xFFFF, 1},
  };
  // raw = physical / factor + offset, rounded halves away from zero: 2.175 / 0.05 = 43.5, minus 20
  // gives 23.5, so 24. A result outside the value type's range (-32768..32767 signed, 0..65535
  // unsigned) sets error to 1 and writes its low 16 bits.
  for (const auto& k : cases) {
    useFormat(k.factor, k.offset, k.valueType);
    const Real6 physical = Read(k.physical);
    // Both tables must give the same result for the same format.
    for (ValueTable table : {ValueTable::Parameter, ValueTable::Variable}) {
      // raw is preset so that every row proves a write; error starts clear because PhysicalToRaw
      // only ever sets it.
      std::uint16_t raw = 0x1234, error = 0;
      PhysicalToRaw(c, physical, 1, table, raw, error);
      EXPECT_EQ(raw, k.raw) << k.physical << " with factor " << k.factor;
      EXPECT_EQ(error, k.error) << k.physical << " with factor " << k.factor;
    }
  }
}

TEST_F(PhysicalValuesTest, RawToPhysicalComputesInTheRealTypeAndShowsWhatItGets) {
  struct Case {
    const char *factor, *offset;
    std::int16_t valueType;
    std::uint16_t raw;
    std::array<std::uint8_t, 6> physical;
    const char *text, *compact;  // width 8
  } const cases[] = {
      {"0.1", "0", 0, 0xFFFF, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}, "-0.10000", "-0.1"},
      {"0.1", "0", 1, 0xFFFF, {0x8D, 0, 0, 0, 0xCC, 0x4C}, "6553.500", "6553.5"},
      {"0.1", "0", 2, 0xFFFF, {0x81, 0, 0, 0, 0, 0x80}, "      -1", "-1"},
      {"0.1", "0", 0, 30, {0x82, 0, 0, 0, 0, 0x40}, "       3", "3"},
      {"0.1", "0", 0, 125, {0x84, 0, 0, 0, 0, 0x48}, "12.50000", "12.5"},
      {"0.1", "100", 0, 0, {0x84, 0, 0, 0, 0, 0xA0}, "     -10", "-10"},
      {"0.1", "0", 0, 7, {0x80, 0x33, 0x33, 0x33, 0x33, 0x33}, "0.700000", "0.7"},
      {"0.01", "0", 1, 12345, {0x87, 0x67, 0x66, 0x66, 0xE6, 0x76}, "123.4500", "123.45"},
      {"0.3", "0", 0, 10, {0x82, 0, 0, 0, 0, 0x40}, "       3", "3"},
  };
  for (const auto& k : cases) {
    useFormat(k.factor, k.offset, k.valueType);
    c.parameterDefs[1].value = k.raw;
    // The byte comparison pins the exact real; the two texts are what FormatReal and
    // FormatRealCompact make of it at width 8.
    const Real6 physical = VariableToPhysical(c, k.raw, 1);
    EXPECT_EQ(physical.bytes, k.physical) << k.raw << " with factor " << k.factor;
    EXPECT_EQ(ParameterToPhysical(c, 1).bytes, k.physical) << k.raw << " with factor " << k.factor;
    EXPECT_EQ(FormatReal(physical, 8), k.text) << k.raw << " with factor " << k.factor;
    EXPECT_EQ(FormatRealCompact(physical, 8), k.compact) << k.raw << " with factor " << k.factor;
  }
}

TEST_F(PhysicalValuesTest, PhysicalToRawNeverClearsErrorAndIgnoresNonNumbers) {
  useFormat(1, 0, 0);
  std::uint16_t raw = 0, error = 1;
  // An in-range conversion writes raw but leaves an earlier error set.
  PhysicalToRaw(c, Real6(5), 1, ValueTable::Variable, raw, error);
  EXPECT_EQ(raw, 5);
  EXPECT_EQ(error, 1);
  useFormat(1, 0, 7);
  raw = 0x1234;
  error = 0;
  // With valueType 7, PhysicalToRaw writes neither raw nor error, even for a value far out of
  // range.
  PhysicalToRaw(c, Real6(1000000000), 1, ValueTable::Variable, raw, error);
  EXPECT_EQ(raw, 0x1234);
  EXPECT_EQ(error, 0);
}

TEST_F(PhysicalValuesTest, ParameterRawText) {
  c.parameterDefs[1].value = 0xFFFF;
  useFormat(1, 0, 0);
  // The text is six characters wide: 0xFFFF reads as -1 with valueType 0 and as 65535 with
  // valueType 1.
  EXPECT_EQ(ParameterRawText(c, 1), "    -1");
  useFormat(1, 0, 1);
  EXPECT_EQ(ParameterRawText(c, 1), " 65535");
  useFormat(1, 0, 3);
  c.parameterDefs[1].value = 7;
  // With valueType 3 the text is -1 even though the value is 7.
  EXPECT_EQ(ParameterRawText(c, 1), "    -1");
}

TEST_F(PhysicalValuesTest, FindParameterByName) {
  c.parameterDefs[3].name = "Imax";
  c.parameterDefs[9].name = "IMAX";
  // Names compare without regard to case and the lowest number wins: parameter 3, not 9.
  ParameterLookup r = FindParameterByName(c, "imax");
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.number, 3);
  r = FindParameterByName(c, "Imin");
  EXPECT_FALSE(r.found);
  // A name that is not found gives number 600 with found set to false.
  EXPECT_EQ(r.number, 600);
  r = FindParameterByName(c, "");  // the empty names match the first: number 0
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.number, 0);
}

}  // namespace
}  // namespace durnax
