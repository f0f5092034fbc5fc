#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics_screen.h"
#include "lists/boxed_selection_list.h"
#include "lists/selection_list.h"
#include "tests/harness/floor_fixture.h"
#include "tests/harness/pixel_box.h"
#include "tests/lists/list_test_lines.h"

namespace durnax {
namespace {

using testing::UiFloorFixture;

using testing::Geometry;
const std::string E = testing::kEditMark, P = testing::kPickMark, H = testing::kHighlightMark;

// A list on the graphics screen; notes the picture when the first key is typed.
class GraphicsListFixture : public UiFloorFixture {
 public:
  decltype(VgaPlanes::planes) atFirstKey{};
  bool sawKey = false;

  GraphicsListFixture() { GraphicsStart(d()); }
  void onInputWait(Machine& m) override {
    const auto now = m.vga.planes;
    UiFloorFixture::onInputWait(m);
    if (!sawKey && !m.keyboard.empty()) {
      atFirstKey = now;
      sawKey = true;
    }
  }
  ListItems lines(const std::vector<std::string>& texts) {
    d().ui.clearLines();
    for (std::size_t i = 0; i < texts.size(); ++i) d().ui.setLine(static_cast<int>(i), texts[i]);
    return LineBufferItems(d().ui);
  }
  std::uint8_t pixel(int x, int y) { return d().graphics.library.getPixel(x, y); }
  bool anyPixel(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    return !testing::ColourBox(machine().vga, colour, {x1, y1, x2, y2}).empty();
  }
};

TEST(GraphicsSelectionList, RowWithRedAccentAndHighlightedField) {
  GraphicsListFixture f;
  // Row 5 from column 3: "Ti" at x 16..31, the accent "tl" at 32..47, the field "pick" at
  // 64..95; the text cells span y 48..60.
  ListItems items = f.lines({"Ti~tl~e " + H + P + "pick" + P + H});
  ListState s = Geometry(0, 1);
  f.feed({"Esc"});
  SelectionList list(f.d(), items);
  list.Run(s);

  // Each character in its own cell: black, red for "t" and "l", black again for "e".
  for (int cell = 0; cell < 5; ++cell) {
    const int x = 16 + 8 * cell;
    const bool accent = cell == 2 || cell == 3;
    EXPECT_EQ(f.anyPixel(x, 48, x + 7, 60, colour::kRed), accent) << cell;
    EXPECT_EQ(f.anyPixel(x, 48, x + 7, 60, colour::kBlack), !accent) << cell;
  }
  // Row 6 lies below the last item: one blank cell.
  EXPECT_EQ(f.pixel(16, 66), kPanelGrey);

  // While the list waited, the field was white on blue; afterwards it is a plain cell again.
  ASSERT_TRUE(f.sawKey);
  const auto after = f.machine().vga.planes;
  f.machine().vga.planes = f.atFirstKey;
  EXPECT_EQ(f.pixel(64, 49), colour::kBlue);
  EXPECT_TRUE(f.anyPixel(64, 50, 95, 59, colour::kWhite));
  EXPECT_EQ(f.pixel(56, 49), kPanelGrey);  // the blank before the field
  f.machine().vga.planes = after;
  EXPECT_EQ(f.pixel(64, 49), kPanelGrey);
  EXPECT_TRUE(f.anyPixel(64, 50, 95, 59, colour::kBlack));
}

TEST(GraphicsSelectionList, BoxedListRaisesPickFieldsAndSinksEditFields) {
  GraphicsListFixture f;
  // Row 5 from column 3: "pick" in columns 4..7, "edit" in columns 10..13.
  ListItems items = f.lines({" " + P + "pick" + P + "  " + E + "edit" + E});
  ListState s = Geometry(0, 0);
  f.feed({"Esc"});
  BoxedSelectionList list(f.d(), items);
  list.Run(s);

  struct Edge {
    int x, y;
    std::uint8_t colour;
  };
  const Edge edges[] = {
      // The pick field's box (20, 46)-(60, 62): white left and top, dark grey right, bottom.
      {20, 50, colour::kWhite},
      {40, 46, colour::kWhite},
      {60, 50, colour::kDarkGrey},
      {40, 62, colour::kDarkGrey},
      // The edit field's box (68, 46)-(108, 62) the other way round.
      {68, 50, colour::kDarkGrey},
      {88, 46, colour::kDarkGrey},
      {108, 50, colour::kWhite},
      {88, 62, colour::kWhite},
  };
  for (const Edge& e : edges) EXPECT_EQ(f.pixel(e.x, e.y), e.colour) << e.x << "," << e.y;
}

// Notes every row a boxed list draws, by item.
class NotingBoxedList : public BoxedSelectionList {
 public:
  using BoxedSelectionList::BoxedSelectionList;
  std::vector<int> drawn;

 protected:
  void DrawLine(int index) override {
    drawn.push_back(index);
    BoxedSelectionList::DrawLine(index);
  }
};

TEST(GraphicsSelectionList, BoxedListDrawsEachRowOnceWhenItFirstRuns) {
  GraphicsListFixture f;
  ListItems items = f.lines({" " + P + "one" + P, " " + P + "two" + P, " " + P + "six" + P});
  ListState s = Geometry(2, 3);
  const auto before = f.machine().vga.planes;
  NotingBoxedList list(f.d(), items);
  EXPECT_TRUE(f.machine().vga.planes == before) << "constructing the list drew";

  f.feed({"Esc"});
  list.Run(s);
  // The four rows (the last below the items, blank) once each with their boxes, then the
  // cursor's row when the key takes the cursor away.
  EXPECT_EQ(list.drawn, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(f.pixel(20, 50), colour::kWhite);  // the first row's pick box, raised
}

}  // namespace
}  // namespace durnax
