/*
 * Tests that scan screen masks, check them against the screens that use them, and open them.
 * ScanMaskLines reads each field's letter into a table indexed by letter and blanks that letter in
 * the lines it is given. MaskFaults compares a mask's lines with the geometry and letters of the
 * MaskUse it serves. OpenMask loads a named mask into the line buffer under a window and fills the
 * table. When the file or the mask is missing it gives a warning and leaves the screen unchanged.
 */
#include "lists/screen_mask.h"

#include <gtest/gtest.h>

#include "graphics/graphics_screen.h"
#include "lists/list_marks.h"
#include "lists/mask_catalogue.h"
#include "tests/harness/file_text.h"
#include "tests/harness/floor_fixture.h"
#include "ui/windows.h"

namespace durnax {
namespace {

using testing::UiFloorFixture;

// The edit, pick and key marks as single bytes, the same as the list marks.
const std::string E = "\x9C", P = "\x9D", K = "\x9E";

TEST(MaskFields, TableAndBlankedLettersOfEachLine) {
  std::vector<std::string> lines = {
      "Title",
      " x " + P + "C    " + P + " y " + E + "A  " + E,  // two fields lettered C and A
      K + "`" + K + " " + E + "B" + E,                  // letter 31; a one-letter field
  };
  // The lines are changed in place: each field's letter becomes a blank, as the line checks below
  // show.
  const MaskScan scan = ScanMaskLines(lines);
  EXPECT_TRUE(scan.faults.empty());
  EXPECT_EQ(scan.table[2], (MaskField{1, 1, 5, 0}));
  EXPECT_EQ(scan.table[0], (MaskField{1, 2, 15, 0}));
  EXPECT_EQ(scan.table[31], (MaskField{2, 1, 2, 0}));
  EXPECT_EQ(scan.table[1], (MaskField{2, 2, 6, 0}));
  EXPECT_FALSE(scan.table[3].present());
  EXPECT_EQ(lines[1], " x " + P + "     " + P + " y " + E + "   " + E);
  EXPECT_EQ(lines[2], K + " " + K + " " + E + " " + E);
  // The table's field numbers are the list's: the cursor on field 2 of line 1 is letter A.
  EXPECT_EQ(LocateField(lines[1], scan.table[0].field).markAt + 2, scan.table[0].position);
}

TEST(MaskFields, FaultsNameTheLineAndTheField) {
  struct Case {
    std::string line;
    std::string fault;
  };
  // Each bad line gives exactly one fault. A lowercase letter counts as no letter.
  const Case cases[] = {
      {P + "A  ", "line 0: field 1 has no closing mark"},
      {P + "a  " + P, "line 0: field 1 has no letter"},
      {P + P, "line 0: field 1 has no letter"},
      {P + "A " + E + " " + P, "line 0: field 1 holds another field mark"},
      {P + "A" + P + P + "A" + P, "line 0: letter A given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::vector<std::string> lines = {c.line};
    const MaskScan scan = ScanMaskLines(lines);
    ASSERT_EQ(scan.faults.size(), 1u);
    EXPECT_EQ(scan.faults[0], c.fault);
  }
}

TEST(MaskCatalogue, FaultsNameTheMaskAndTheLetter) {
  // Four lines of 20 columns, the first three shown at once.
  const MaskUse use{"Form", "ABK", ListState{.last = 3, .width = 20, .span = 2}, "A", "AK"};
  struct Case {
    std::vector<std::string> lines;
    std::string fault;  // empty: the mask serves
  };
  const std::string a = P + "A   " + P, b = E + "B " + E, k = P + "K" + P;
  // Fault line numbers are indices into the vector. Widths count columns and marks take none, so a
  // (4) + blank (1) + k (1) + 15 dots gives the 21 of the width fault.
  const Case cases[] = {
      {{"Form", a + " " + k, b, "", ""}, ""},  // empty lines at the end do not count
      {{"Form", a + " " + k, ""}, "mask \"Form\": lacks field B"},
      // Lines beyond the list's last are not loaded.
      {{"Form", a + " " + k, "", "", b}, "mask \"Form\": 5 lines, the screen shows 4"},
      {{"Form", a + " " + k, "", "", b}, "mask \"Form\": lacks field B"},
      {{"Form", a + " " + k, "", b},
       "mask \"Form\": field B on line 3 lies below the rows the screen shows"},
      {{"Form", a + " " + k + std::string(15, '.'), b},
       "mask \"Form\": line 1 is 21 columns wide, the screen shows 20"},
      {{"Form", k + " " + a, b}, "mask \"Form\": field A is not the first field of its line"},
      {{"Form", a + " " + b, k}, "mask \"Form\": field K is not the field right after field A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A mask can give several faults, so a case only needs its fault to be among them.
    const std::vector<std::string> faults = MaskFaults(use, c.lines);
    if (c.fault.empty()) {
      // front() is streamed only on failure, when faults is not empty.
      EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
      EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end())
          << ::testing::PrintToString(faults);
    }
  }
}

TEST(ScreenMask, EveryShippedMaskOpensWithTheFieldsItsScreenFills) {
  for (const MaskUse& use : MaskUses()) {
    SCOPED_TRACE(use.name);
    // A fresh fixture for each use, so no window or line buffer carries over between masks.
    UiFloorFixture f;
    UiContext& d = f.d();
    MaskFieldTable table;
    const ListState state = use.list;
    // The diagram's dialogs are taller than the text screen: they open over graphics.
    const bool graphics = state.y + state.span + 2 > TextVideo::kRows;
    if (graphics) GraphicsStart(d);
    ASSERT_TRUE(OpenMask(d, table, state, use.name, "~F1~-end"));
    if (!graphics) {
      // On the text screen the mask's name appears two rows above the list's first row.
      EXPECT_NE(f.row(state.y - 2).find(std::string(use.name)), std::string::npos);
    }
    for (char c : use.letters) {
      const MaskField& field = table[MaskLetter(c)];
      ASSERT_TRUE(field.present()) << c;
      const std::string line = d.ui.line(field.line);
      // The letter is blank and stands right behind the opening mark of the field.
      EXPECT_EQ(line[field.position - 1], ' ');
      EXPECT_EQ(LocateField(line, field.field).markAt, field.position - 2u);
    }
    for (int i = 0; i <= state.last; ++i)
      EXPECT_EQ(d.ui.line(state.last + 1 + i), d.ui.line(i)) << i;
    CloseWindow(d);
  }
}

TEST(ScreenMask, MissingFileOrMaskIsNamedAndNoFormIsShown) {
  struct Case {
    bool fileThere;
    std::string warning;
  };
  // No mask file at all, or a file that exists but lacks this mask.
  for (const Case& c :
       {Case{false, "missing file: DURNAX.MSK"}, Case{true, "missing mask: PC long time trace"}}) {
    SCOPED_TRACE(c.warning);
    UiFloorFixture f;
    UiContext& d = f.d();
    if (c.fileThere) {
      // The project directory's own file comes first; it holds another mask only.
      testing::WriteFile(f.directory() / "DURNAX.MSK", "#Other\r\n" + P + "A" + P + "\r\n");
    } else {
      f.machine().files = DosFiles(f.directory(), {});
    }
    d.ui.setLine(0, "kept");
    const auto screenBefore = f.machine().video.memory;
    f.watchFor(c.warning);
    // Enter is queued so that a wait for a key during the warning ends.
    f.feed({"Enter"});
    MaskFieldTable table;
    // Preset, so the check below shows that a failed open leaves the entry not present.
    table[0].position = 9;
    EXPECT_FALSE(OpenMask(d, table, kSlowTraceMask.list, kSlowTraceMask.name, ""));
    EXPECT_TRUE(f.saw(c.warning));
    EXPECT_TRUE(d.ui.openWindows.empty());
    // Byte for byte the same screen memory: no window was left open.
    EXPECT_EQ(f.machine().video.memory, screenBefore);
    EXPECT_FALSE(table[0].present());
    if (!c.fileThere) {
      EXPECT_EQ(d.ui.line(0), "kept");
    }
  }
}

}  // namespace
}  // namespace durnax
