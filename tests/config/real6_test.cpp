/*
 * Checks the six-byte real type against exact encodings. It covers conversion from double with
 * round-half-to-even on a 39-bit mantissa, a rounding carry that reaches the exponent, and
 * exponent byte 0 reading as zero. It also covers underflow to zero, clamping to the largest
 * magnitude, and copying the six bytes to and from memory.
 */
#include "config/real6.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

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
    // Both directions are checked. Minus zero encodes as all zero bytes, so the decoded value
    // expected for it is plus zero.
    EXPECT_EQ(Real6{c.bytes}.toDouble(), c.value == 0.0 ? 0.0 : c.value) << c.value;
  }
}

TEST(Real6Test, ExponentZeroMeansZeroWhateverTheMantissa) {
  EXPECT_EQ((Real6{Bytes{0, 0xFF, 0x12, 0x34, 0x56, 0xFF}}.toDouble()), 0.0);
}

TEST(Real6Test, RoundsToThe39BitMantissaHalfToEven) {
  // This is the weight of the lowest mantissa bit for values in [1, 2), where the exponent byte
  // stays 0x81 in every case below.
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
  // The largest mantissa below 2.0 is 2 - 2^-39. The value is only 2^-45 short of 2.0, less than
  // half a step, so rounding carries out of the mantissa and the exponent byte rises by one.
  EXPECT_EQ(Real6::FromDouble(value).bytes, (Bytes{0x82, 0, 0, 0, 0, 0}));
}

TEST(Real6Test, KeepsElevenSignificantDigits) {
  for (double v : {0.1, 3.14159265358979, -1234.5678, 1e-30, 6.02e23, 65535.4}) {
    // The tolerance is relative: after rounding the error is at most 2^-40, about 9.1e-13 of the
    // value, inside 1e-11.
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
  // Only the top bit of the last byte differs between the two clamped encodings: it holds the
  // sign.
  negativeLargest[5] = 0xFF;
  EXPECT_EQ(Real6::FromDouble(-1e39).bytes, negativeLargest);
  EXPECT_EQ(Real6::FromDouble(std::nan("")).bytes, (Bytes{}));
  // The smallest value still representable: exponent byte 1.
  EXPECT_EQ(Real6::FromDouble(std::ldexp(1.0, -128)).bytes, (Bytes{1, 0, 0, 0, 0, 0}));
}

TEST(Real6Test, StoreAndFromBytesRoundTrip) {
  const Real6 r = Real6::FromDouble(-0.1);
  std::array<std::uint8_t, 8> buffer{};
  // Writing at offset 1 of a zeroed eight-byte buffer shows that store touches six bytes and none
  // on either side.
  r.store(&buffer[1]);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[7], 0);
  EXPECT_EQ(Real6::FromBytes(&buffer[1]), r);
}

}  // namespace
}  // namespace durnax
