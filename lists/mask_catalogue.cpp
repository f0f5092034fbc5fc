/*
 * Checks the lines of one mask against its MaskUse. The line count and the shown width are
 * compared with the list geometry, the field letters are read through ScanMaskLines, and the
 * placement rules are checked letter by letter. Each fault becomes one text that names the mask.
 */
#include "lists/mask_catalogue.h"

#include <array>

#include "lists/list_marks.h"
#include "lists/mask_fields.h"

namespace durnax {
namespace {

constexpr std::array kUses = {kSlowTraceMask, kFastTraceMask, kPaneDefaultMask, kPaneXyMask,
                              kTimeScaleMask};

std::string Letter(char c) {
  return std::string("field ") + c;
}

}  // namespace

std::span<const MaskUse> MaskUses() {
  return kUses;
}

std::vector<std::string> MaskFaults(const MaskUse& use, std::vector<std::string> lines) {
  std::vector<std::string> faults;
  const std::string mask = "mask \"" + std::string(use.name) + "\"";
  auto fault = [&](const std::string& why) { faults.push_back(mask + ": " + why); };

  // `last` is an item index, so a list with last 14 shows 15 lines. Empty lines at the end show
  // nothing, so they are dropped before counting.
  const auto shownLines = static_cast<std::size_t>(use.list.last + 1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() > shownLines)
    fault(std::to_string(lines.size()) + " lines, the screen shows " + std::to_string(shownLines));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int columns = ShownColumns(lines[i]);
    if (columns > use.list.width)
      fault("line " + std::to_string(i) + " is " + std::to_string(columns) +
            " columns wide, the screen shows " + std::to_string(use.list.width));
  }
  // Fields below the lines the screen shows are not loaded at all.
  if (lines.size() > shownLines) lines.resize(shownLines);
  const MaskScan scan = ScanMaskLines(lines);
  for (const std::string& f : scan.faults) fault(f);
  // A form shows all its fields at once: none waits below the rows the list shows first.
  for (int k = 0; k < kMaskLetters; ++k) {
    const MaskField& f = scan.table[k];
    if (f.present() && f.line > use.list.top + use.list.span)
      fault(Letter(MaskLetterName(k)) + " on line " + std::to_string(f.line) +
            " lies below the rows the screen shows");
  }

  // Only present letters count. A letter the mask lacks is reported here once, so the checks below
  // skip it.
  for (char c : use.letters)
    if (!scan.table[MaskLetter(c)].present()) fault("lacks " + Letter(c));
  for (char c : use.firstOnLine) {
    const MaskField& f = scan.table[MaskLetter(c)];
    if (f.present() && f.field != 1) fault(Letter(c) + " is not the first field of its line");
  }
  // `neighbours` is read two letters at a time, and an odd last letter is ignored. With "AKBL", K
  // must directly follow A on A's line, and L must directly follow B.
  for (std::size_t k = 0; k + 1 < use.neighbours.size(); k += 2) {
    const MaskField& first = scan.table[MaskLetter(use.neighbours[k])];
    const MaskField& second = scan.table[MaskLetter(use.neighbours[k + 1])];
    if (!first.present() || !second.present()) continue;
    if (second.line != first.line || second.field != first.field + 1)
      fault(Letter(use.neighbours[k + 1]) + " is not the field right after " +
            Letter(use.neighbours[k]));
  }
  return faults;
}

}  // namespace durnax
