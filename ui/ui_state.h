#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace durnax {

// State of the text user interface: the window stacks of the text and graphics screens,
// link supervision times and the line editor's cancel flag.
struct UiState {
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

  std::uint32_t lastResyncTick = 0;
  std::uint32_t watchdogTick = 0;
  std::uint16_t watchdogRxCount = 0;

  bool editorEscaped = false;
  std::uint16_t cursorImageBlock = 0;  // the line editor's cursor image on the graphics screen
};

}  // namespace durnax
