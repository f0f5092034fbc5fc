#include "ui/ui_state.h"

#include <gtest/gtest.h>

#include <string>

namespace durnax {
namespace {

TEST(UiState, LineBufferLines) {
  UiState u;
  EXPECT_EQ(u.lineBuffer.size(), 60100u);
  u.setLine(0, "first");
  u.setLine(600, std::string(150, 'y'));
  EXPECT_EQ(u.line(0), "first");
  EXPECT_EQ(u.lineBuffer[0], 5);
  EXPECT_EQ(u.line(600), std::string(99, 'y'));
  EXPECT_EQ(u.lineBuffer[600 * 100], 99);
  // Out of range: ignored, nothing written outside the buffer.
  u.setLine(601, "x");
  u.setLine(-1, "x");
  EXPECT_EQ(u.line(601), "");
  u.lineBuffer[100] = 200;  // damaged length byte
  EXPECT_EQ(u.line(1).size(), 99u);
  u.clearLines();
  EXPECT_EQ(u.line(0), "");
  EXPECT_EQ(u.line(600), "");
}

}  // namespace
}  // namespace durnax
