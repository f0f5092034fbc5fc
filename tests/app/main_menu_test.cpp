/*
 * Runs the main menu once over the drawn background and checks the frame corners, an item's text,
 * the colours, the key hints on the bottom edge and the shadow.
 */
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include "app/durnax.h"
#include "tests/harness/ui_fixture.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace durnax {
namespace {

using testing::UiFixture;

TEST(Menu, MainMenuGeometryAndColours) {
  UiFixture f;
  Durnax& d = f.d();
  // The queued Enter makes RunMenu return after drawing, with the first item selected.
  f.feed({"Enter"});
  DrawBackground(d);
  std::uint8_t sel = 0;
  RunMenu(d, 22, 6, "Main Menu", MainMenuItems(d), sel);
  const auto& v = f.machine().video;
  // The positions are given as (column, row): the frame spans columns 22..58 and rows 6..20.
  EXPECT_EQ(v.character(22, 6), 0xDA);
  EXPECT_EQ(v.character(58, 6), 0xBF);
  EXPECT_EQ(v.character(22, 20), 0xC0);
  EXPECT_EQ(v.character(58, 20), 0xD9);
  EXPECT_EQ(f.row(15).substr(24, 31), "7  Read Converter Configuration");
  EXPECT_EQ(v.attribute(22, 6), 0x3F);
  EXPECT_EQ(v.attribute(25, 9), 0x30);
  EXPECT_EQ(f.row(20).substr(23, 15), " <\x18> <\x19> <ESC> ");
  EXPECT_EQ(v.attribute(59, 10), 0x00);  // shadow
  EXPECT_EQ(v.attribute(24, 21), 0x07);
  EXPECT_EQ(f.row(18).substr(21, 37), "\xB3  A  Trace Functions               \xB3");
}

}  // namespace
}  // namespace durnax
