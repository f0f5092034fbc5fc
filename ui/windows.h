#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace durnax {

struct UiContext;

// The text user interface at start-up: the video buffer found, the cursor off, no window open,
// the screen-save block taken from extended memory (none when too little is left) and the
// link watchdog's count started.
void InitTextUserInterface(UiContext& d);

// Draws a framed window from column x1, row y1 to column x2, row y2 with a centred title,
// a key bar in the bottom border ("~" toggles the highlight) and a shadow, after saving the
// screen behind it. Without a screen-save block (too little extended memory) nothing is
// saved.
void OpenWindow(UiContext& d, int x1, int y1, int x2, int y2, std::uint8_t textColour,
                std::uint8_t background, bool save, std::string_view title, std::string_view keyBar,
                std::string_view frame);
// Puts back the screen saved by the most recent OpenWindow. Without a screen-save block it
// draws the background screen and the frames of the windows still open instead.
void CloseWindow(UiContext& d);

// Parks lineBuffer in a new extended memory block (0 = failed) and brings it back.
std::uint16_t ParkLineBuffer(UiContext& d);
void RestoreLineBuffer(UiContext& d, std::uint16_t handle);

// lineBuffer put aside while a screen fills it: parked in extended memory, or kept in a copy
// when there is none, so that the caller's lines come back either way when the guard goes
// out of scope. The lines are copied back into lineBuffer's own storage.
class SavedLineBuffer {
 public:
  explicit SavedLineBuffer(UiContext& d);
  ~SavedLineBuffer();
  SavedLineBuffer(const SavedLineBuffer&) = delete;
  SavedLineBuffer& operator=(const SavedLineBuffer&) = delete;

 private:
  void Restore();

  UiContext& d_;
  std::uint16_t parked_ = 0;
  std::vector<std::uint8_t> kept_;
  // A program that ends while the screen is open unwinds past the guard: the lines have no
  // reader left then, and the exit handler frees the parking block.
  int unwindingAtStart_;
};

}  // namespace durnax
