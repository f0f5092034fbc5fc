#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/graphics_library.h"

namespace durnax {

// State of the text user interface: the window stacks of the text and graphics screens,
// the shared line buffer, link supervision times, the line editor's cancel flag and the two
// modes the whole run is in.
struct UiState {
  static constexpr int kLineBufferLines = 601;
  static constexpr int kLineBytes = 100;

  std::uint16_t screenSaveBlock = 0;
  std::uint32_t screenSaveOffset = 0;
  // The windows open on the text screen, the innermost last. Without a screen-save block
  // nothing lies saved behind them, and closing one draws these again on the background.
  struct TextWindow {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint8_t textColour = 0, background = 0;
    std::string title, keyBar, frame;
  };
  std::vector<TextWindow> openWindows;

  struct GraphicsSaveLevel {
    std::uint16_t parkedHandle = 0;
    int x = 0, y = 0;
  };
  int graphicsSaveDepth = 0;
  std::array<GraphicsSaveLevel, 4> graphicsSave{};  // levels 1..3
  // One entry per window opened with the save flag on the graphics screen, the innermost
  // last: whether its area was saved. A window drawn without saving (a fourth level, an area
  // larger than lineBuffer, no block to park lineBuffer in) has nothing to put back, so
  // closing it must not take the level of the window below it.
  std::vector<bool> graphicsWindowSaved;

  std::uint32_t lastResyncTick = 0;
  std::uint32_t watchdogTick = 0;
  std::uint16_t watchdogRxCount = 0;

  bool editorEscaped = false;
  // What lies under the line editor's cursor bar on the graphics screen (8x2 pixels).
  std::array<std::uint8_t, GraphicsLibrary::imageSize(0, 0, 7, 1)> cursorImage{};

  // The lines most list screens and the help viewer show: 601 lines of 100 bytes on the
  // heap, each a length byte and up to 99 characters.
  std::vector<std::uint8_t> lineBuffer =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kLineBufferLines) * kLineBytes);
  // Line i of lineBuffer as text, and storing a text (cut to 99 characters) into it.
  std::string line(int i) const;
  void setLine(int i, std::string_view text);
  void clearLines();

  // Until the main menu first shows, waiting for a key does no background work.
  bool startingUp = false;
  // "debug" on the command line: the PC timer keeps the standard rate, so the idle poll
  // watches the link and every received character moves the trace clock.
  bool debugMode = false;
};

}  // namespace durnax
