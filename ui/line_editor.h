#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace durnax {

struct UiContext;

// How an edit ended.
namespace edit_outcome {
constexpr int kEscaped = 0;
constexpr int kEnter = 1;
constexpr int kTab = 2;
constexpr int kHelp = 3;  // F10, where the caller asked for it (helpKeyEnds)
}  // namespace edit_outcome

// One edit of a line of text in a field of the screen. The caller owns the record for the
// length of one edit.
struct LineEditor {
  std::int16_t x = 1;        // column of the field's first character
  std::int16_t y = 1;        // row of the field
  std::int16_t outcome = 0;  // edit_outcome; preset by the caller
  std::uint8_t key = 0;      // last key code
  std::uint8_t cursor = 1;   // where the next character goes, 1..width
  std::uint8_t width = 1;    // field width and longest text, 1..80
  std::uint8_t attribute = 0;
  std::string text;
  std::string former;  // what the field showed when the edit started
  std::string blank;   // width blanks
  bool insert = false;
  bool done = false;
  bool helpKeyEnds = false;  // F10 ends the edit (outcome kHelp) so the caller can show help
};

// The edit in steps, so that a caller can work between keys:
// EditorStart, EditorFirstKey, EditorNextKey until done, EditorFinish.
void EditorStart(UiContext& d, int x, int y, int width, int presetOutcome, std::string_view initial,
                 LineEditor& e);
// Shows the initial text as a proposal and handles the first key: an ordinary key replaces
// the proposal, Home/Left/Right/End keep it for editing, Enter accepts it.
bool EditorFirstKey(UiContext& d, LineEditor& e);
// Draws the field, waits for one key with the cursor shown and applies it.
bool EditorNextKey(UiContext& d, LineEditor& e);
// Applies e.key to the text.
void EditorApplyKey(UiContext& d, LineEditor& e);
// Makes `text` the editor's text and draws the field.
void EditorDraw(UiContext& d, std::string_view text, LineEditor& e);
// Ends the edit: after Esc the field's former content comes back. The result is trimmed and
// drawn; the outcome stays in e.outcome.
std::string EditorFinish(UiContext& d, LineEditor& e);

// The whole edit of a field at column x, row y. `outcome` is the preset on entry and how
// the edit ended on return. An empty initial text proposes what the field shows.
std::string EditLine(UiContext& d, int x, int y, int width, std::string_view initial, int& outcome);

// A message box with a prompt and a field of `width` characters behind it; empty after Esc.
std::string InputBox(UiContext& d, std::string_view prompt, std::string_view title, int width);
// A box titled "Input" asking for up to 16 characters.
std::string AskText(UiContext& d, std::string_view prompt);

}  // namespace durnax
