/*
 * Loads a named mask into lineBuffer and builds its field table from the loaded lines. It writes
 * the scanned lines back and stores a second copy of them behind the mask. It then opens a framed
 * window two cells larger than the list on every side.
 */
#include "lists/screen_mask.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lists/mask_catalogue.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/ui_context.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kLastLine = UiState::kLineBufferLines - 1;

}  // namespace

bool OpenMask(UiContext& d, MaskFieldTable& table, const ListState& state, std::string_view name,
              std::string_view keyBar) {
  table = {};
  // The clean copies lie behind the mask, so the mask can take half of lineBuffer.
  const int last = std::clamp<int>(state.last, -1, (kLastLine - 1) / 2);
  if (!LoadHelpTopic(d, kMaskFileName, name, last)) return false;

  std::vector<std::string> lines;
  for (int i = 0; i <= last; ++i) lines.push_back(d.ui.line(i));
  table = ScanMaskLines(lines).table;
  // A mask with no letter at all counts as missing, so the user is warned and no window opens.
  if (std::none_of(table.begin(), table.end(), [](const MaskField& f) { return f.present(); })) {
    ShowWarning(d, "missing mask: " + std::string(name), true);
    return false;
  }
  for (int i = 0; i <= last; ++i) {
    d.ui.setLine(i, lines[i]);
    d.ui.setLine(last + 1 + i, lines[i]);
  }

  // The frame lies two columns and two rows outside the list area (x..x + width, y..y + span) on
  // each side.
  OpenWindow(d, state.x - 2, state.y - 2, state.x + state.width + 2, state.y + state.span + 2,
             colour::kWhite, colour::kCyan, false, name, keyBar, kSingleFrame);
  return true;
}

}  // namespace durnax
