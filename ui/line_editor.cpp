#include "ui/line_editor.h"

#include <algorithm>

#include "graphics/boxes.h"
#include "graphics/graphics_screen.h"
#include "graphics/graphics_text.h"
#include "ui/conversions.h"
#include "ui/cursor_attr_table.h"
#include "ui/idle_poll.h"
#include "ui/key_codes.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kMaxWidth = 80;
constexpr int kAskTextWidth = 16;

// Text screen: characters and attribute straight into video memory, so that a field that
// touches the last column of the screen never scrolls it.
void PutField(UiContext& d, const LineEditor& e, std::string_view text, std::uint8_t attribute) {
  if (e.y < 1 || e.y > TextVideo::kRows) return;
  int room = TextVideo::kColumns - e.x + 1;
  if (room <= 0) return;
  std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), room));
  PokeText(d, e.x, e.y, shown);
  if (!shown.empty()) SetRowAttributes(d, e.y, e.x, static_cast<int>(shown.size()), attribute);
}

std::string ScreenCharacters(const UiContext& d, int x, int y, int width) {
  std::string s;
  if (y < 1 || y > TextVideo::kRows) return s;
  for (int c = x; c < x + width && c <= TextVideo::kColumns; ++c)
    if (c >= 1) s += static_cast<char>(d.machine.video.character(c, y));
  return s;
}

void ClampCursor(LineEditor& e) {
  int c = std::clamp<int>(e.cursor, 1, e.width);
  e.cursor = static_cast<std::uint8_t>(c);
}

// The graphics screen's cursor: a black bar 8 pixels wide on the bottom two pixel rows of
// the cell. Pasting the bar's own pixels over it with exclusive-or makes it black; pasting
// them plainly takes it away again.
int CursorBarX(const LineEditor& e) {
  return 8 * (e.x + e.cursor - 2);
}
int CursorBarY(const LineEditor& e) {
  return 12 * e.y - 1;
}

// The hardware cursor, or the cursor bar, marks where the next character goes while the
// editor waits.
void ShowFieldCursor(UiContext& d, const LineEditor& e) {
  if (!TextScreenShown(d)) {
    GraphicsLibrary& lib = d.graphics.library;
    const int x = CursorBarX(e), y = CursorBarY(e);
    lib.getImage(x, y, x + 7, y + 1, d.ui.cursorImage);
    lib.putImage(x, y, d.ui.cursorImage, PutMode::Xor);
    return;
  }
  d.machine.video.cursorColumn = std::clamp(e.x + e.cursor - 1, 1, TextVideo::kColumns);
  d.machine.video.cursorRow = std::clamp<int>(e.y, 1, TextVideo::kRows);
  CursorNormal(d);
}

void HideFieldCursor(UiContext& d, const LineEditor& e) {
  if (!TextScreenShown(d)) {
    d.graphics.library.putImage(CursorBarX(e), CursorBarY(e), d.ui.cursorImage, PutMode::Copy);
    return;
  }
  CursorOff(d);
}

}  // namespace

void EditorStart(UiContext& d, int x, int y, int width, int presetOutcome, std::string_view initial,
                 LineEditor& e) {
  e.x = static_cast<std::int16_t>(x);
  e.y = static_cast<std::int16_t>(y);
  e.width = static_cast<std::uint8_t>(std::clamp(width, 1, kMaxWidth));
  e.former.clear();
  e.outcome = static_cast<std::int16_t>(presetOutcome);
  d.ui.editorEscaped = false;
  e.done = false;
  e.blank.assign(e.width, ' ');
  e.insert = false;
  e.key = 0;
  std::string_view start = initial.substr(0, std::min<std::size_t>(initial.size(), e.width));
  e.cursor = static_cast<std::uint8_t>(start.size());
  std::string text(start);
  if (TextScreenShown(d)) {
    e.attribute = (y >= 1 && y <= TextVideo::kRows && x >= 1 && x <= TextVideo::kColumns)
                      ? d.machine.video.attribute(x, y)
                      : 0;
    e.former = ScreenCharacters(d, x, y, e.width);
    // An empty initial text proposes what the field already shows.
    if (start.empty()) text = Trim(e.former);
  } else {
    SunkenBox(d.graphics, 8 * x - 12, 12 * y - 14, 8 * (x + e.width) - 4, 12 * y + 2);
  }
  EditorDraw(d, text, e);
}

void EditorDraw(UiContext& d, std::string_view text, LineEditor& e) {
  e.text = std::string(text);
  if (TextScreenShown(d)) {
    PutField(d, e, e.blank, e.attribute);
    PutField(d, e, e.text, e.attribute);
  } else {
    CellText(d.graphics, e.x, e.y, e.blank);
    CellText(d.graphics, e.x, e.y, e.text);
  }
}

bool EditorFirstKey(UiContext& d, LineEditor& e) {
  if (TextScreenShown(d)) {
    PutField(d, e, e.blank, e.attribute);
    PutField(d, e, e.text, CursorAttribute(e.attribute));
  } else {
    CellTextHighlighted(d.graphics, e.x, e.y, e.text);
  }
  if (e.cursor > 1) {
    e.key = WaitKeyCode(d);
    switch (e.key) {
      case key::kHome:
      case key::kLeft:
      case key::kRight:
        e.cursor = 1;
        break;
      case key::kEnd:
        if (e.cursor < e.width) ++e.cursor;
        break;
      case key::kEnter:
        EditorApplyKey(d, e);
        break;
      default:
        // Any other key replaces the proposal: a character starts a new text, Backspace
        // and Del clear it, Tab leaves with an empty text.
        e.text.clear();
        e.cursor = 1;
        EditorApplyKey(d, e);
        break;
    }
  } else {
    ++e.cursor;
    ClampCursor(e);
  }
  return e.done;
}

bool EditorNextKey(UiContext& d, LineEditor& e) {
  EditorDraw(d, e.text, e);
  ShowFieldCursor(d, e);
  e.key = WaitKeyCode(d);
  HideFieldCursor(d, e);
  EditorApplyKey(d, e);
  return e.done;
}

void EditorApplyKey(UiContext& d, LineEditor& e) {
  const std::uint8_t k = e.key;
  std::string& t = e.text;
  auto length = [&] { return static_cast<int>(t.size()); };
  // Positions are 1-based; a cursor behind the text works at the text's end.
  auto at = [&](int cursor) {
    return static_cast<std::size_t>(std::clamp(cursor - 1, 0, static_cast<int>(t.size())));
  };
  if (k >= 32 && k <= 122) {
    const char ch = static_cast<char>(k);
    if (e.insert) {
      t.insert(at(e.cursor), 1, ch);
    } else if (length() < e.cursor) {
      t.push_back(ch);
    } else {
      t[e.cursor - 1] = ch;
    }
    ++e.cursor;
    if (length() > e.width) t.resize(e.width);
  } else {
    switch (k) {
      case key::kBackspace:
        if (e.cursor > 1) {
          --e.cursor;
          if (e.cursor <= length()) t.erase(e.cursor - 1, 1);
        }
        break;
      case key::kTab:
        e.done = true;
        e.outcome = edit_outcome::kTab;
        break;
      case key::kEnter:
        e.done = true;
        e.outcome = edit_outcome::kEnter;
        break;
      case key::kF10:
        if (e.helpKeyEnds) {
          e.done = true;
          e.outcome = edit_outcome::kHelp;
        }
        break;
      case key::kEsc:
        d.ui.editorEscaped = true;
        e.done = true;
        e.outcome = edit_outcome::kEscaped;
        break;
      case key::kHome:
        e.cursor = 1;
        break;
      case key::kRight:
        if (e.cursor <= length()) ++e.cursor;
        break;
      case key::kEnd:
        e.cursor = static_cast<std::uint8_t>(std::min(length() + 1, 255));
        break;
      case key::kIns:
        e.insert = !e.insert;
        break;
      case key::kDel:
        if (e.cursor >= 1 && e.cursor <= length()) t.erase(e.cursor - 1, 1);
        if (e.cursor > length()) --e.cursor;
        break;
      case key::kLeft:
        if (e.cursor > 0) --e.cursor;
        break;
      default:
        break;
    }
  }
  ClampCursor(e);
}

std::string EditorFinish(UiContext& d, LineEditor& e) {
  std::string text = d.ui.editorEscaped ? e.former : e.text;
  text = Trim(text);
  EditorDraw(d, text, e);
  return text;
}

std::string EditLine(UiContext& d, int x, int y, int width, std::string_view initial,
                     int& outcome) {
  LineEditor e;
  EditorStart(d, x, y, width, outcome, initial, e);
  bool done = EditorFirstKey(d, e);
  while (!done) done = EditorNextKey(d, e);
  std::string text = EditorFinish(d, e);
  outcome = e.outcome;
  return text;
}

std::string InputBox(UiContext& d, std::string_view prompt, std::string_view title, int width) {
  std::string s = std::string(prompt) + std::string(static_cast<std::size_t>(width + 2), ' ');
  // Division truncating towards zero: a prompt shorter than the field moves it left.
  int offset = (static_cast<int>(prompt.size()) - width + 1) / 2;
  OpenMessageBox(d, 40, 10, s, title, "<ESC>");
  int outcome = edit_outcome::kEscaped;
  std::string text = EditLine(d, 40 + offset, 10, width, "", outcome);
  CloseWindow(d);
  return text;
}

std::string AskText(UiContext& d, std::string_view prompt) {
  // Over the graphics screen the whole picture is kept, whatever the box covers.
  const bool graphics = !TextScreenShown(d);
  const std::uint16_t picture = graphics ? SaveGraphicsScreen(d) : std::uint16_t{0};
  // The box is centred on column 40, so the field starts on the prompt's last character
  // when the prompt's length is odd and right behind it when it is even.
  std::string s = std::string(prompt) + std::string(kAskTextWidth, ' ');
  OpenMessageBox(d, 40, 15, s, "Input", "<ESC>");
  int outcome = edit_outcome::kEscaped;
  std::string text =
      EditLine(d, static_cast<int>(prompt.size()) / 2 + 32, 15, kAskTextWidth, "", outcome);
  CloseWindow(d);
  if (graphics) {
    RestoreGraphicsScreen(d, picture);
    XmsFree(d, picture);
  }
  return text;
}

}  // namespace durnax
