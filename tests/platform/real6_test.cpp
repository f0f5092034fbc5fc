#include "platform/real6/real6.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace durnax {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

struct Encoded {
  double value;
  Bytes bytes;
};

TEST(Real6Test, EncodesKnownValuesByteForByte) {
  const Encoded cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0}},
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {100.0, {0x87, 0, 0, 0, 0, 0x48}},
      {400.0, {0x89, 0, 0, 0, 0, 0x48}},
      {-400.0, {0x89, 0, 0, 0, 0, 0xC8}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {1.5, {0x81, 0, 0, 0, 0, 0x40}},
      // 1 + 2^-39: the lowest mantissa bit.
      {1.0 + std::ldexp(1.0, -39), {0x81, 1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Real6::FromDouble(c.value).bytes, c.bytes) << c.value;
    EXPECT_EQ(Real6{c.bytes}.toDouble(), c.value == 0.0 ? 0.0 : c.value) << c.value;
  }
}

TEST(Real6Test, ExponentZeroMeansZeroWhateverTheMantissa) {
  EXPECT_EQ((Real6{Bytes{0, 0xFF, 0x12, 0x34, 0x56, 0xFF}}.toDouble()), 0.0);
}

TEST(Real6Test, RoundsToThe39BitMantissaHalfToEven) {
  const double ulp = std::ldexp(1.0, -39);
  struct Case {
    double value;
    std::uint8_t lowByte;
  };
  const Case cases[] = {
      {1.0 + ulp * 0.25, 0},  // below half: down
      {1.0 + ulp * 0.75, 1},  // above half: up
      {1.0 + ulp * 0.5, 0},   // tie, even neighbour is 0
      {1.0 + ulp * 1.5, 2},   // tie, even neighbour is 2
  };
  for (const auto& c : cases) {
    const Real6 r = Real6::FromDouble(c.value);
    EXPECT_EQ(r.bytes[0], 0x81);
    EXPECT_EQ(r.bytes[1], c.lowByte) << c.value;
  }
}

TEST(Real6Test, MantissaOverflowOnRoundingBumpsTheExponent) {
  // Just below 2.0, closer to 2.0 than to the largest 39-bit mantissa.
  const double value = 2.0 - std::ldexp(1.0, -45);
  EXPECT_EQ(Real6::FromDouble(value).bytes, (Bytes{0x82, 0, 0, 0, 0, 0}));
}

TEST(Real6Test, KeepsElevenSignificantDigits) {
  for (double v : {0.1, 3.14159265358979, -1234.5678, 1e-30, 6.02e23, 65535.4}) {
    EXPECT_NEAR(Real6::FromDouble(v).toDouble(), v, std::fabs(v) * 1e-11) << v;
  }
}

TEST(Real6Test, OutOfRangeValuesUnderflowToZeroAndClampToTheLargest) {
  const Bytes largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(Real6::FromDouble(1e-40).bytes, (Bytes{}));
  EXPECT_EQ(Real6::FromDouble(-1e-40).bytes, (Bytes{}));
  EXPECT_EQ(Real6::FromDouble(1e39).bytes, largest);
  EXPECT_EQ(Real6::FromDouble(std::numeric_limits<double>::infinity()).bytes, largest);
  Bytes negativeLargest = largest;
  negativeLargest[5] = 0xFF;
  EXPECT_EQ(Real6::FromDouble(-1e39).bytes, negativeLargest);
  EXPECT_EQ(Real6::FromDouble(std::nan("")).bytes, (Bytes{}));
  // The smallest value still representable: exponent byte 1.
  EXPECT_EQ(Real6::FromDouble(std::ldexp(1.0, -128)).bytes, (Bytes{1, 0, 0, 0, 0, 0}));
}

// Expected results in the tests below were computed outside this program, with Python's
// fractions.Fraction: the exact rational result, rounded by hand to 40 significant bits
// (ties to even) and written in the byte layout.
struct Operation {
  Bytes a;
  char op;
  Bytes b;
  Bytes result;
};

Real6 Apply(const Real6& a, char op, const Real6& b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    default:
      return a / b;
  }
}

TEST(Real6Test, EachOperationRoundsItsExactResultOnce) {
  const Bytes one{0x81, 0, 0, 0, 0, 0};
  const Bytes tenth{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};  // 0.1, a little above
  const Bytes largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const Operation cases[] = {
      // 0.1 + 0.2
      {tenth, '+', {0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}, {0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19}},
      // 1 + 2^-40 is a tie: the even neighbour 1; (1 + 2^-39) + 2^-40 goes up to the even one.
      {one, '+', {0x59, 0, 0, 0, 0, 0}, one},
      {{0x81, 1, 0, 0, 0, 0}, '+', {0x59, 0, 0, 0, 0, 0}, {0x81, 2, 0, 0, 0, 0}},
      // Below a power of two the last unit halves: 1 - 2^-40 is exact, 1 - 2^-41 a tie.
      {one, '-', {0x59, 0, 0, 0, 0, 0}, {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {one, '-', {0x58, 0, 0, 0, 0, 0}, one},
      // 1e30 + 1: the small term vanishes.
      {{0xE4, 0x04, 0xCD, 0xC9, 0xF2, 0x49}, '+', one, {0xE4, 0x04, 0xCD, 0xC9, 0xF2, 0x49}},
      // -3 + 1 = -2; 0.3 - 0.1 is not the real nearest 0.2.
      {{0x82, 0, 0, 0, 0, 0xC0}, '+', one, {0x82, 0, 0, 0, 0, 0x80}},
      {{0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19}, '-', tenth, {0x7E, 0xCE, 0xCC, 0xCC, 0xCC, 0x4C}},
      {tenth, '-', tenth, {}},
      // 30 x 0.1 = 3 and 65535 x 0.1 = 6553.5 exactly.
      {{0x85, 0, 0, 0, 0, 0x70}, '*', tenth, {0x82, 0, 0, 0, 0, 0x40}},
      {{0x90, 0, 0, 0, 0xFF, 0x7F}, '*', tenth, {0x8D, 0, 0, 0, 0xCC, 0x4C}},
      {tenth, '*', tenth, {0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}},
      {{0x82, 0, 0, 0, 0, 0x80}, '*', tenth, {0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}},
      // A product whose double, rounded to 53 bits first, would round to the lower neighbour.
      {{0x81, 0x54, 0x51, 0x11, 0x3B, 0x18},
       '*',
       {0x81, 0x78, 0xB1, 0x42, 0x38, 0x77},
       {0x82, 0x05, 0x4A, 0x72, 0x02, 0x13}},
      // 1e20 x 1e20 is clamped, 1e-20 x 1e-20 underflows.
      {{0xC3, 0xAC, 0xC5, 0xEB, 0x78, 0x2D}, '*', {0xC3, 0xAC, 0xC5, 0xEB, 0x78, 0x2D}, largest},
      {{0x3E, 0x92, 0x64, 0x08, 0xE5, 0x3C}, '*', {0x3E, 0x92, 0x64, 0x08, 0xE5, 0x3C}, {}},
      // 1.25 / 0.1 = 12.5 and 1 / 0.1 = 10 exactly; 1 / 3.
      {{0x81, 0, 0, 0, 0, 0x20}, '/', tenth, {0x84, 0, 0, 0, 0, 0x48}},
      {one, '/', tenth, {0x84, 0, 0, 0, 0, 0x20}},
      {one, '/', {0x82, 0, 0, 0, 0, 0x40}, {0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}},
      // Quotients whose doubles would round the other way (double rounding).
      {{0x81, 0x27, 0x0E, 0x80, 0x59, 0x49},
       '/',
       {0x81, 0x15, 0xCC, 0x43, 0x49, 0x36},
       {0x81, 0xF7, 0x62, 0xDD, 0x62, 0x0D}},
      {{0x81, 0xF1, 0xF3, 0x3C, 0x95, 0x28},
       '/',
       {0x81, 0x00, 0x99, 0x0B, 0x35, 0x55},
       {0x80, 0xB7, 0x67, 0x52, 0x6B, 0x4A}},
  };
  for (const Operation& c : cases) {
    const Real6 r = Apply(Real6{c.a}, c.op, Real6{c.b});
    EXPECT_EQ(r.bytes, c.result) << Real6{c.a}.toDouble() << " " << c.op << " "
                                 << Real6{c.b}.toDouble();
  }
}

TEST(Real6Test, DivisionByZeroAndZeroOperands) {
  const Bytes largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  Bytes negativeLargest = largest;
  negativeLargest[5] = 0xFF;
  EXPECT_EQ((Real6(3) / Real6()).bytes, largest);
  EXPECT_EQ((Real6(-3) / Real6()).bytes, negativeLargest);
  EXPECT_EQ((Real6() / Real6()).bytes, Bytes{});
  EXPECT_EQ((Real6() / Real6(7)).bytes, Bytes{});
  // A 0 with stray bytes behaves as 0 and results come out in the one form of 0.
  const Real6 strayZero{Bytes{0, 0x12, 0, 0, 0, 0x80}};
  EXPECT_EQ((strayZero + Real6(2)).bytes, Real6(2).bytes);
  EXPECT_EQ((Real6(2) - Real6(2)).bytes, Bytes{});
  EXPECT_EQ((-strayZero).bytes, Bytes{});
  EXPECT_EQ((strayZero * Real6(5)).bytes, Bytes{});
  EXPECT_EQ(strayZero, Real6());
  EXPECT_EQ((-Real6(2)).bytes, (Bytes{0x82, 0, 0, 0, 0, 0x80}));
}

TEST(Real6Test, IntegersConvertExactlyUpTo40Bits) {
  struct Case {
    long long value;
    Bytes bytes;
  };
  const Case cases[] = {
      {-32768, {0x90, 0, 0, 0, 0, 0x80}},
      {1099511627775, {0xA8, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},  // 2^40 - 1
      {1099511627777, {0xA9, 0, 0, 0, 0, 0}},                 // 2^40 + 1: a tie, even
      {1099511627779, {0xA9, 2, 0, 0, 0, 0}},                 // 2^40 + 3: a tie, even
      {INT64_MIN, {0xC0, 0, 0, 0, 0, 0x80}},
  };
  for (const Case& c : cases) EXPECT_EQ(Real6(c.value).bytes, c.bytes) << c.value;
  EXPECT_EQ(Real6(UINT64_MAX).bytes, (Bytes{0xC1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Real6(std::uint16_t{65535}).bytes, (Bytes{0x90, 0, 0, 0, 0xFF, 0x7F}));
}

TEST(Real6Test, ComparesByValue) {
  const Real6 ordered[] = {-Real6(1000), Real6(-1) / 10,
                           Real6(),      Real6(1) / 3,
                           Real6(1),     Real6(1) + Real6::FromDouble(std::ldexp(1.0, -39)),
                           Real6(65535)};
  for (std::size_t i = 0; i < std::size(ordered); ++i) {
    for (std::size_t j = 0; j < std::size(ordered); ++j) {
      EXPECT_EQ(ordered[i] < ordered[j], i < j) << i << " " << j;
      EXPECT_EQ(ordered[i] == ordered[j], i == j) << i << " " << j;
    }
  }
  EXPECT_TRUE(Real6(50) == 50);
  EXPECT_TRUE(Real6(1) / 10 > 0);
}

TEST(Real6Test, RoundToLongHalvesAwayFromZeroWithinTheLongRange) {
  const std::pair<Real6, std::int32_t> cases[] = {
      {Real6(5) / 2, 3},
      {Real6(-5) / 2, -3},
      {Real6(1) / 3, 0},
      {Real6(-1) / 3, 0},
      {Real6(65535), 65535},
      {Real6(1) / Real6(), INT32_MAX},
      {Real6(-1) / Real6(), INT32_MIN},
      {Real6(INT32_MIN), INT32_MIN},
  };
  for (const auto& [x, rounded] : cases) EXPECT_EQ(RoundToLong(x), rounded) << x.toDouble();
}

TEST(Real6Test, DecimalTextIsRoundedOnceFromItsExactValue) {
  struct Case {
    bool negative;
    const char* digits;
    long exponent10;
    Bytes bytes;
  };
  const Case cases[] = {
      {false, "1", -1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},       // 0.1
      {false, "655354", -1, {0x90, 0x66, 0x66, 0x66, 0xFF, 0x7F}},  // 65535.4
      {true, "327686", -1, {0x90, 0x9A, 0x99, 0x99, 0x00, 0x80}},   // -32768.6
      {false,
       "30000000000000000000000000001",
       -29,  // just above 0.3: the real nearest 0.3
       {0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19}},
      {false, "123456789012345678901234567890", 0, {0xE1, 0x62, 0xFB, 0x87, 0x74, 0x47}},
      {false, "0001", -21, {0x3B, 0x75, 0x50, 0xA0, 0x1D, 0x17}},  // 1e-21
      // Just above a tie whose double would be the tie itself, which goes to the even side.
      {false, "114222222194166534", -17, {0x81, 0x01, 0x78, 0x56, 0x34, 0x12}},
      {false, "17014118346", 28, {0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0x7F}},
      {false, "1", -39, {}},  // below the smallest real
      {false, "29", -40, {}},
      {true, "000", 5, {}},
      {false, "", 0, {}},
  };
  for (const Case& c : cases) {
    const std::optional<Real6> r = Real6::FromDecimal(c.negative, c.digits, c.exponent10);
    ASSERT_TRUE(r.has_value()) << c.digits;
    EXPECT_EQ(r->bytes, c.bytes) << c.digits << "e" << c.exponent10;
  }
  // Beyond the largest real: no value.
  EXPECT_FALSE(Real6::FromDecimal(false, "17014118347", 28).has_value());
  EXPECT_FALSE(Real6::FromDecimal(true, "1", 39).has_value());
  EXPECT_FALSE(Real6::FromDecimal(false, "1", 1000000).has_value());
  EXPECT_TRUE(Real6::FromDecimal(false, "1", -1000000).has_value());
}

TEST(Real6Test, StoreAndFromBytesRoundTrip) {
  const Real6 r = Real6::FromDouble(-0.1);
  std::array<std::uint8_t, 8> buffer{};
  r.store(&buffer[1]);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[7], 0);
  EXPECT_EQ(Real6::FromBytes(&buffer[1]), r);
}

}  // namespace
}  // namespace durnax
