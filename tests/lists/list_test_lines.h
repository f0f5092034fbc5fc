#pragma once
#include <string>
#include <vector>

#include "lists/list_state.h"
#include "ui/ui_context.h"

namespace durnax::testing {

// The list marks as texts, for building lines.
inline const std::string kEditMark = "\x9C", kPickMark = "\x9D", kKeyMark = "\x9E",
                         kHighlightMark = "\x9B";

// lineBuffer holding these lines and nothing else.
inline ListItems LinesInBuffer(UiContext& d, const std::vector<std::string>& texts) {
  d.ui.clearLines();
  for (std::size_t i = 0; i < texts.size(); ++i) d.ui.setLine(static_cast<int>(i), texts[i]);
  return LineBufferItems(d.ui);
}

// A list of items 0 to last from column 3, row 5, 40 columns wide, rows 5 to 5 + span.
inline ListState Geometry(int last, int span = 2) {
  ListState s;
  s.last = static_cast<std::int16_t>(last);
  s.x = 3;
  s.y = 5;
  s.width = 40;
  s.span = static_cast<std::int16_t>(span);
  s.attr = 0x30;
  s.fieldAttr = 0x1F;
  return s;
}

}  // namespace durnax::testing
