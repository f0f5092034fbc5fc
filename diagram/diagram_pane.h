#pragma once
#include <array>
#include <cstdint>

#include "platform/real6/real6.h"

namespace durnax {

// One pane of the timing diagram. Pane 0 is never shown: it is the time scale template that
// new panes and the "Time" command take their time axis from.
struct DiagramPane {
  std::int32_t timeStart = 0;  // 0.1 ms after dataStartTime, at the left edge
  std::int32_t timeEnd = 0;
  std::int32_t timeStep = 0;
  Real6 yMax, yMin, yStep;  // value axis, physical units
  Real6 xMin, xMax, xStep;  // horizontal axis of an X-Y pane
  std::int16_t top = 0;     // screen rows of the pane's edges
  std::int16_t bottom = 0;
  std::uint8_t paneMode = 0;    // kPaneOverTime, kPaneXy or kPaneAxesOnly
  std::uint8_t timeUnit = 0;    // 0 ms, 1 sec, 2 min, 3 hour
  std::uint32_t startPage = 0;  // store page from which the search for the first record starts
  std::array<std::int16_t, 5> curves{};      // variable numbers of curves 1..4; [0] unused
  std::array<std::uint16_t, 5> curveBits{};  // kept for curves 1..4; [0] unused
};

inline constexpr std::uint8_t kPaneOverTime = 0;
inline constexpr std::uint8_t kPaneXy = 1;
inline constexpr std::uint8_t kPaneAxesOnly = 2;

inline constexpr int kPaneRecordBytes = 74;
inline constexpr int kMaxPanes = 4;

// The 74-byte record of a pane, as the scale file holds it.
void EncodePane(const DiagramPane& pane, std::uint8_t* out);
DiagramPane DecodePane(const std::uint8_t* in);

// Pane 0 at start-up.
DiagramPane DefaultPane();

}  // namespace durnax
