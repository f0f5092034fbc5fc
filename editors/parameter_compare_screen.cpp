/*
 * Shows the parameters whose converter value differs from a wanted side, and writes the ones the
 * user chooses. CompareAndWrite builds the differences with CompareParameters from TableSide and
 * the wanted side. It turns each difference into a list line with CompareLine and keeps one marked
 * flag per line, in step with the differences. F2 or F3 passes the chosen differences to
 * WriteDifferences, which writes each writable one with read-back and collects one report line per
 * difference. The report is shown, the differences are computed again from the table, and the list
 * is rebuilt, or the screen ends when none remain.
 */
#include "editors/parameter_compare_screen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editors/editor_context.h"
#include "editors/parameter_file.h"
#include "link/parameter_exchange.h"
#include "lists/list_marks.h"
#include "lists/list_screen.h"
#include "lists/list_state.h"
#include "lists/selection_list.h"
#include "platform/pc/pc_colours.h"
#include "platform/real6/number_format.h"
#include "ui/help_viewer.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::string_view kCompareKeyBar =
    " ~Space~-Mark  ~F2~-Write marked  ~F3~-Write all  ~Esc~-Back";
constexpr std::string_view kCompareHeading =
    "     ID Name             Converter        Wanted           Marks";
constexpr int kCompareLeft = 2;
constexpr int kCompareTop = 3;
constexpr int kCompareRight = 79;
constexpr int kCompareBottom = 23;
constexpr std::size_t kCompareNameChars = 16;
constexpr std::size_t kCompareValueChars = 16;
constexpr int kCompareReportColumn = 8;
constexpr int kCompareReportRows = 16;
constexpr std::uint8_t kCompareReportAttribute = 0x1F;  // white on blue
constexpr int kCompareNoteColumn = 40;
constexpr int kCompareNoteRow = 12;
constexpr std::int64_t kCompareNoteMs = 1000;

// Pads with blanks or cuts to exactly width characters so the columns line up: "Idle" at width 16
// becomes four letters and twelve blanks, and a longer name loses its tail.
std::string Column(std::string_view text, std::size_t width) {
  std::string column(width, ' ');
  text.copy(column.data(), std::min(width, text.size()));
  return column;
}

// Only a value inside the format, for a parameter the user level may change, is ever sent; any
// other difference can be neither marked nor written.
bool Writable(const ParameterDifference& diff) {
  return !diff.outOfRange && !diff.notWritable;
}

// The short marks of a line: the list has room for them, the report says them in full.
std::string ShortMarks(const ParameterDifference& diff) {
  // With both marks this gives "range,locked"; the comma is added only when "range" is already
  // there.
  std::string marks;
  if (diff.outOfRange) marks = "range";
  if (diff.notWritable) marks += std::string(marks.empty() ? "" : ",") + "locked";
  return marks;
}

// One line: a key field over the whole line, so that Space and Enter come back at once.
std::string CompareLine(const Configuration& c, const ParameterDifference& diff, bool marked) {
  // An out-of-range value has no raw word that stands for it, so the text the side wrote is shown
  // in its place.
  const std::string to =
      diff.outOfRange ? diff.outOfRangeText : ComparedValueText(c, diff.number, diff.to);
  std::string line(1, static_cast<char>(list_mark::kKeyField));
  line += marked ? "[x] " : "[ ] ";
  line += IntText(diff.number, 3) + " " +
          Column(c.parameterDefs[diff.number].name, kCompareNameChars) + " " +
          Column(ComparedValueText(c, diff.number, diff.from), kCompareValueChars) + " " +
          Column(to, kCompareValueChars) + " " + ShortMarks(diff);
  return line;
}

void ShowWriteReport(EditorContext& d, const std::vector<std::string>& report) {
  SavedLineBuffer saved(d);
  d.ui.clearLines();
  const std::vector<std::string> lines = FitReport(report, UiState::kLineBufferLines);
  for (std::size_t i = 0; i < lines.size(); ++i) d.ui.setLine(static_cast<int>(i), lines[i]);
  ShowTextBox(d, kCompareReportColumn, kCompareReportRows, kCompareReportAttribute, "Write Report",
              "  what the converter took");
}

void OpenCompareWindow(EditorContext& d, std::string_view wantedName) {
  OpenWindow(d, kCompareLeft, kCompareTop, kCompareRight, kCompareBottom, colour::kWhite,
             colour::kBlue, true, "Compare: converter / " + std::string(wantedName), kCompareKeyBar,
             kSingleFrame);
  d.screen.textColor(colour::kYellow);
  d.screen.textBackground(colour::kBlue);
  WriteAt(d, kCompareLeft + 1, kCompareTop + 1, kCompareHeading);
}

}  // namespace

CompareWriteResult WriteDifferences(EditorContext& d,
                                    const std::vector<ParameterDifference>& diffs) {
  CompareWriteResult result;
  const Configuration& c = d.config;
  // Once set, each later writable difference is reported as not written instead of being sent, so
  // nothing more goes out after the converter stops answering.
  bool& silent = result.silent;
  for (const ParameterDifference& diff : diffs) {
    const std::string head =
        IntText(diff.number, 3) + "  " + c.parameterDefs[diff.number].name + ": ";
    // Differences that may not be written still get a report line, so the report keeps one line
    // per difference in the order given.
    if (!Writable(diff)) {
      result.report.push_back(head + "not written, " + DifferenceMarks(diff));
      continue;
    }
    if (silent) {
      result.report.push_back(head + "not written, the converter stopped answering");
      continue;
    }
    switch (WriteParameterChecked(d, diff.number, static_cast<std::int16_t>(diff.to))) {
      case WriteOutcome::kWritten:
        ++result.written;
        result.report.push_back(head + "written");
        break;
      case WriteOutcome::kRefused:
        result.report.push_back(
            head + "refused, the converter keeps " +
            ComparedValueText(c, diff.number, c.parameterDefs[diff.number].value));
        break;
      case WriteOutcome::kNoReply:
        // Like kStopped, this sets silent; the difference itself is not counted in written.
        result.report.push_back(head + "no answer to the read-back");
        silent = true;
        break;
      case WriteOutcome::kStopped:
        result.report.push_back(head + "not written, no backup");
        silent = true;
        break;
      case WriteOutcome::kNotWritable:
        result.report.push_back(head + "not written, not writable");
        break;
    }
  }
  return result;
}

bool CompareAndWrite(EditorContext& d, const ParameterSide& wanted, std::string_view wantedName) {
  std::vector<ParameterDifference> diffs = CompareParameters(d.config, TableSide(d.config), wanted);
  // With nothing to compare, a note shows for one second and the list is never opened; nothing was
  // written, so false.
  if (diffs.empty()) {
    OpenMessageBox(d, kCompareNoteColumn, kCompareNoteRow, "No differences", "Info", "");
    d.screen.delay(kCompareNoteMs);
    CloseWindow(d);
    return false;
  }
  SavedLineBuffer saved(d);
  OpenCompareWindow(d, wantedName);
  ListState state;
  state.x = kCompareLeft + 1;
  state.y = kCompareTop + 2;
  // The list sits inside the frame below the heading: x 3, y 5, width 79 - 2 - 3 = 74 and span 23
  // - 3 - 4 = 16 rows.
  state.width = kCompareRight - kCompareLeft - 3;
  state.span = kCompareBottom - kCompareTop - 4;
  state.attr = 0x1F;
  state.fieldAttr = 0x1F;
  std::vector<bool> marked(diffs.size(), false);
  bool anyWritten = false;
  // Writes each difference's line and sets last to the final index; diffs is not empty here, since
  // the empty case returns both before the screen and after a write.
  auto fill = [&] {
    d.ui.clearLines();
    for (std::size_t i = 0; i < diffs.size(); ++i)
      d.ui.setLine(static_cast<int>(i), CompareLine(d.config, diffs[i], marked[i]));
    state.last = static_cast<std::int16_t>(diffs.size() - 1);
    KeepCursorInList(state, state.last);
  };
  fill();
  const ListItems items = LineBufferItems(d.ui);
  SelectionList list(d, items);
  ListOutcomes on;
  on.accepted = [&](std::string_view) {
    const auto i = static_cast<std::size_t>(state.cur);
    // Only a line holding a writable difference toggles its mark, anything else beeps. The row
    // cache is reset so the changed line is drawn again, and false keeps the list running.
    if (i < diffs.size() && Writable(diffs[i])) {
      marked[i] = !marked[i];
      d.ui.setLine(state.cur, CompareLine(d.config, diffs[i], marked[i]));
    } else {
      Beep(d);
    }
    list.ResetRowCache();
    return false;
  };
  // F2 writes the marked lines, F3 all; the screen ends when no difference is left.
  on.command = [&](std::uint8_t code) {
    if (code != key::kF2 && code != key::kF3) return false;
    std::vector<ParameterDifference> chosen;
    for (std::size_t i = 0; i < diffs.size(); ++i)
      if (code == key::kF3 || marked[i]) chosen.push_back(diffs[i]);
    if (chosen.empty()) {
      Beep(d);
      return false;
    }
    const CompareWriteResult result = WriteDifferences(d, chosen);
    anyWritten |= result.written > 0;
    ShowWriteReport(d, result.report);
    // The table now holds what the converter took, so comparing again leaves only the lines that
    // still differ; returning true ends the list screen.
    diffs = CompareParameters(d.config, TableSide(d.config), wanted);
    if (diffs.empty()) return true;
    // Marks are cleared because the indices of the new differences no longer match the old ones.
    marked.assign(diffs.size(), false);
    fill();
    list.ResetRowCache();
    return false;
  };
  RunListScreen(list, state, on);
  CloseWindow(d);
  return anyWritten;
}

}  // namespace durnax
