#pragma once
#include <cstdint>
#include <vector>

#include "config/configuration.h"

namespace durnax {

// One instrument of the display screen: its kind, the variable it shows and the pixel
// position of its top-left corner.
struct InstrumentSlot {
  enum Kind : std::uint16_t { kBar = 1, kValue = 2, kBits = 4 };
  std::uint16_t kind = kBar;
  std::uint16_t variable = 0;
  std::int16_t x = 0, y = 0;
};

struct InstrumentLists {
  std::vector<InstrumentSlot> barInstruments;
  std::vector<InstrumentSlot> boxInstruments;
};

// One slot per instrument flag, variables 1..223 in order: a bar for instrA, a value box for
// instrD, a bits box for instrB.
void BuildInstrumentLists(const Configuration& c, InstrumentLists& lists);

// Places the bars (four cells one above the other, left to right from the top) and then the
// boxes in the cells left free, row by row; the two last cells stay for the error/state box.
// The flags are limited where they are set; an instrument that still finds no room (a table
// changed behind the limits' back) is dropped from its list rather than drawn over another.
void LayoutInstruments(InstrumentLists& lists);

}  // namespace durnax
