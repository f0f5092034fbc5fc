#pragma once
#include <string>
#include <vector>

#include "platform/real6/real6.h"

namespace durnax {

// The graduation of a bar gauge's 136-pixel channel (rows top to top + 135, the scale
// minimum at the bottom): a minor tick every step / 5, a labelled major tick where the
// value is a whole multiple of the step, and the row of the unit text half-way below the
// topmost label.
struct GaugeTick {
  int row = 0;
  bool major = false;
  std::string label;  // major ticks only
};
struct GaugeScale {
  std::vector<GaugeTick> ticks;
  int unitRow = 0;
};

// A scale whose step is not positive, whose maximum does not exceed its minimum, or whose
// minor ticks would lie closer than kMinPixelsPerMinor apart has no tick layout: no ticks,
// and the unit just below the channel's top. The unit row always stays inside the channel.
GaugeScale LayOutGaugeScale(const Real6& min, const Real6& max, const Real6& step, int top);

inline constexpr int kGaugeChannelHeight = 136;
// Below this the ticks of one row would be drawn over each other a hundred times or more,
// and a scale a million times too fine would take hours to draw.
inline constexpr double kMinPixelsPerMinor = 0.1;

}  // namespace durnax
