/*
 * Loads help pages into lineBuffer and shows them in a scrolling text box. ShowHelp saves
 * lineBuffer, clears it, fills it through LoadHelpTopic, and narrows the lines to 70 characters.
 * It then opens ShowTextBox, swapping out the graphics picture when the text screen is not shown.
 * ShowTextBox redraws h + 1 lines after each key until Esc is pressed.
 */
#include "ui/help_viewer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/graphics_screen.h"
#include "ui/conversions.h"
#include "ui/help_topic.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kLastLine = UiState::kLineBufferLines - 1;
constexpr std::size_t kHelpShownWidth = 70;
constexpr std::size_t kStoredWidth = 99;
// A help file holds as many pages as its author writes; this is far beyond any help text
// (the shipped one has some 50 KB), and a file larger than that is read only so far.
constexpr std::size_t kHelpFileMaxBytes = 4u << 20;

// True when the h + 1 lines from first stay inside the buffer and at least one of them holds text.
bool CanShow(const UiContext& d, int first, int h) {
  if (first + h > kLastLine) return false;
  for (int k = first; k <= first + h; ++k)
    if (!d.ui.line(k).empty()) return true;
  return false;
}

}  // namespace

void ShowTextBox(UiContext& d, int x, int h, std::uint8_t attribute, std::string_view title,
                 std::string_view header) {
  // Width is the widest of title + 4, the header and every buffer line, plus a margin of 2.
  std::size_t w = std::max(title.size() + 4, header.size());
  for (int k = 0; k <= kLastLine; ++k) w = std::max(w, d.ui.line(k).size());
  w += 2;
  int width = static_cast<int>(w);
  // Keeps the box inside column 77: for a width of 40 at x = 40, 40 + 44 > 77, so x becomes 33.
  if (x + width + 4 > 77) x = 73 - width;
  if (x < 2) x = 2;
  attribute &= 0x7F;
  std::uint8_t fg = attribute % 16;
  std::uint8_t bg = attribute / 16;
  // Centred vertically but never above row 3: h = 10 gives top 7.
  int top = std::max(3, (25 - h) / 2);

  OpenWindow(d, x - 1, top, x + width + 2, top + h + 3, fg, bg, true, title, kScrollKeyBar,
             kDoubleFrame);
  std::string blank(w, ' ');
  int firstRow = top + 1;
  if (!header.empty()) {
    d.screen.textColor(colour::kWhite);
    d.screen.textBackground(colour::kBlack);
    WriteAt(d, x, top + 1, blank);
    WriteAt(d, x, top + 1, header);
    d.screen.textColor(fg);
    d.screen.textBackground(bg);
    // A header takes the first row, so the text starts one row lower.
    firstRow = top + 2;
  }

  int first = 0;
  for (;;) {
    for (int k = first; k <= first + h; ++k) {
      int row = firstRow + k - first;
      WriteAt(d, x, row, blank);
      // Rows past the buffer's last line show as blank.
      WriteAt(d, x + 1, row, k <= kLastLine ? d.ui.line(k) : std::string());
    }
    std::uint8_t k = ReadKeyCode(d);
    if (k == key::kEsc) break;
    if (k == key::kUp) {
      first = std::max(0, first - 1);
    } else if (k == key::kPgUp) {
      // Moves back h - 1 lines, so two of the h + 1 visible lines overlap the previous view.
      first = std::max(0, first - h + 1);
    } else if (k == key::kDown) {
      // Down stops scrolling once the next view would hold no text.
      if (CanShow(d, first + 1, h)) ++first;
    } else if (k == key::kPgDn) {
      first = first + h - 1;
      while (first > 0 && !CanShow(d, first, h)) --first;
    }
  }
  CloseWindow(d);
}

bool LoadHelpTopic(UiContext& d, std::string_view fileName, std::string_view topic, int last) {
  std::string bytes;
  if (!d.machine.files.readDataFile(fileName, kHelpFileMaxBytes, bytes)) {
    ShowWarning(d, "missing file: " + std::string(fileName), true);
    return false;
  }
  const std::vector<std::string> page =
      FindTopic(SplitTextLines(bytes), topic).value_or(std::vector<std::string>{});
  // Lines beyond the page, up to last, are set empty, so no text from an earlier page remains.
  for (int i = 0; i <= std::min(last, kLastLine); ++i) {
    std::string line = static_cast<std::size_t>(i) < page.size() ? page[i] : std::string();
    if (line.size() > kStoredWidth) line.resize(kStoredWidth);
    d.ui.setLine(i, line);
  }
  return true;
}

void ShowHelp(UiContext& d, std::string_view topic) {
  // Without extended memory for the list's lines they wait in memory: the help still shows.
  SavedLineBuffer saved(d);
  d.ui.clearLines();
  // The result is ignored: on failure the warning was already shown and the lines stay cleared, so
  // the box comes up empty.
  LoadHelpTopic(d, "DURNAX.HLP", topic, kLastLine);
  std::size_t w = 0;
  for (int k = 0; k <= kLastLine; ++k) {
    std::string l = d.ui.line(k);
    if (l.size() > kHelpShownWidth) {
      l.resize(kHelpShownWidth);
      d.ui.setLine(k, l);
    }
    w = std::max(w, l.size());
  }
  // Centres the text on column 41.
  int x = 41 - static_cast<int>(w) / 2;
  if (TextScreenShown(d)) {
    std::uint8_t behind = d.machine.video.attribute(3, 10);
    // A blue background at that cell gives black on grey, and anything else gives white on blue,
    // so the box stands out from what is behind it.
    std::uint8_t attr = (behind & 0x70) == 0x10 ? 0x70 : 0x1F;
    ShowTextBox(d, x, 10, attr, "Infobox", "");
  } else {
    // The box is a text window: the picture waits in extended memory meanwhile.
    SwapGraphicsText(d);
    ShowTextBox(d, x, 10, 0x1F, "Infobox", "");
    SwapGraphicsText(d);
  }
}

}  // namespace durnax
