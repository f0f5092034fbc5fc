#include "tests/harness/program_harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/frontend/key_script.h"

namespace durnax::testing {
namespace {

// A program that throws where it waits for a key: the harness must fail the test and go
// on, not end the whole test binary.
class ThrowingHarness : public ProgramHarness {
 public:
  void onInputWait(Machine&) override { throw std::runtime_error("no keys here"); }
};

TEST(ProgramHarness, AnExceptionInTheProgramFailsTheTest) {
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      {
        ThrowingHarness h;
        h.start();
        EXPECT_TRUE(h.ended());
      },
      "the program threw: no keys here");
}

TEST(ProgramHarness, KeysByScriptName) {
  EXPECT_EQ(Key("y"), KeyPairByName("y"));
  EXPECT_EQ(Key("F10"), KeyPairByName("F10"));
  EXPECT_THROW(Key("F11"), std::invalid_argument);
  EXPECT_THROW(Key("Enterprise"), std::invalid_argument);
}

}  // namespace
}  // namespace durnax::testing
