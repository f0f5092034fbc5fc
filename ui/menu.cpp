/*
 * Runs a numbered pop-up menu. The comma-separated item text is cut into labels with hot keys 0..9
 * and A..C, and a window sized to the longest label or title is opened. One row at a time is then
 * highlighted while keys move or pick. The caller's selection is both the starting row and the
 * answer, and the window stays open for the caller to close.
 */
#include "ui/menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bytes/cp437.h"
#include "ui/help_viewer.h"
#include "ui/idle_poll.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/screen.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr std::string_view kHotKeys = "0123456789ABC";
constexpr std::size_t kMaxItems = 13;
constexpr std::size_t kMaxItemText = 40;
constexpr std::uint8_t kItemAttr = 0x30;
constexpr std::uint8_t kHighlightAttr = 0x0F;
// Esc leaves only after this many clock ticks, so that a key typed ahead does not close a
// menu the user has not seen yet.
constexpr std::uint32_t kEscDelayTicks = 4;

// Splits at commas into at most 13 labels, each led by its hot key and two blanks and cut to 40
// characters; items past the thirteenth are dropped. "Load,Save" gives "0  Load" and "1  Save",
// and an empty text still gives one label, "0  ".
std::vector<std::string> MenuLabels(std::string_view items) {
  std::vector<std::string> labels;
  std::size_t start = 0;
  while (labels.size() < kMaxItems) {
    std::size_t comma = items.find(',', start);
    std::string text(items.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    std::string label = std::string(1, kHotKeys[labels.size()]) + "  " + text;
    if (label.size() > kMaxItemText) label.resize(kMaxItemText);
    labels.push_back(label);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return labels;
}

// Only upper-case letters count; RunMenu upper-cases the key first, and D..F come out above the
// last hot key and are ignored there.
int HexDigit(std::uint8_t k) {
  if (k >= '0' && k <= '9') return k - '0';
  if (k >= 'A' && k <= 'F') return k - 'A' + 10;
  return -1;
}

}  // namespace

void RunMenu(UiContext& d, int x, int y, std::string_view title, std::string_view items,
             std::uint8_t& selection) {
  std::uint32_t opened = d.machine.yieldBiosTicks();
  std::vector<std::string> labels = MenuLabels(items);
  int n = static_cast<int>(labels.size()) - 1;

  // Example: title "File" gives 10, a longest label "0  Load" (7) keeps 10, and adding 1 makes 11,
  // so the window spans columns x..x+15.
  std::size_t w = title.size() + 6;
  for (const auto& l : labels) w = std::max(w, l.size());
  w += 1;
  int width = static_cast<int>(w);

  OpenWindow(d, x, y, x + width + 4, y + n + 4, colour::kWhite, colour::kCyan, true, title,
             kScrollKeyBar, kSingleFrame);
  auto writeLabels = [&] {
    d.screen.textColor(colour::kBlack);
    d.screen.textBackground(colour::kCyan);
    for (int i = 0; i <= n; ++i) WriteAt(d, x + 3, y + 2 + i, labels[i]);
  };
  writeLabels();
  if (selection > n) selection = 0;

  for (;;) {
    SetRowAttributes(d, y + 2 + selection, x + 2, width, kHighlightAttr);
    const std::uint8_t k = UpperAscii(WaitKeyCode(d));
    SetRowAttributes(d, y + 2 + selection, x + 2, width, kItemAttr);

    if (k == key::kEnter) return;
    if (k == key::kEsc || k == key::kCtrlC) {
      selection = 0;
      // The selection goes to item 0 even when an early Esc is ignored, so the highlight moves to
      // the first row.
      if (d.machine.yieldBiosTicks() - opened > kEscDelayTicks) return;
      continue;
    }
    int v = HexDigit(k);
    if (v >= 0) {
      if (v <= n) {
        selection = static_cast<std::uint8_t>(v);
        return;
      }
      continue;
    }
    if (k == key::kDown) {
      selection = selection >= n ? 0 : selection + 1;
    } else if (k == key::kUp) {
      selection = selection == 0 ? static_cast<std::uint8_t>(n) : selection - 1;
    } else if (k == key::kHelp) {
      ShowHelp(d, title);
      // Without extended memory to save the screen behind the help, closing it draws only
      // the frames of the windows below: the menu writes its entries again.
      writeLabels();
    }
  }
}

}  // namespace durnax
