/*
 * Carries out the pane commands on panes 1..paneCount, with pane 0 as the template that new panes
 * copy and that gives its time axis to every pane. A command edits the state, re-fits every value
 * axis when the pane count changes, clears the screen and redraws. ChoosePane frames panes in XOR,
 * so drawing a frame twice erases it.
 */
#include "diagram/pane_commands.h"

#include <algorithm>
#include <cstdint>

#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "diagram/nice_scale.h"
#include "diagram/pane_dialog.h"
#include "diagram/timing_diagram.h"
#include "graphics/buttons.h"
#include "lists/mask_catalogue.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"

namespace durnax {
namespace {

// The bar while a pane is chosen: the keys that move the mark.
constexpr std::string_view kChooseBar = "<\x18>,<\x19>";
constexpr std::string_view kOptimiseKeyText = "   ~F2~-opt_Y";

// The rows the panes share: the screen less the title and button bars.
int PaneRows(const DiagramContext& d) {
  // Callers keep paneCount at one or more here. For example, maxY 479 with 4 panes gives
  // (479-40)/4 = 109 rows each.
  return (d.graphics.maxY - 40) / d.diagram.paneCount;
}

void FitValueAxes(DiagramContext& d) {
  DiagramState& s = d.diagram;
  for (int i = 1; i <= s.paneCount; ++i) {
    DiagramPane& p = s.panes[i];
    // NiceScale only widens yMin..yMax to whole steps, so a re-fit never narrows an axis.
    NiceScale(PaneRows(d), p.yMin, p.yMax, p.yStep);
  }
}

void MarkPane(DiagramContext& d, int i) {
  const DiagramPane& p = d.diagram.panes[i];
  // In XOR mode a second call on the same pane erases this frame.
  d.graphics.library.rectangle(2, p.top + 2, d.graphics.maxX - 2, p.bottom - 2);
}

void CopyTimeAxis(const DiagramPane& from, DiagramPane& to) {
  to.timeStart = from.timeStart;
  to.timeEnd = from.timeEnd;
  to.timeStep = from.timeStep;
  to.timeUnit = from.timeUnit;
  // startPage goes with the times because a pane's search for its window starts from that page.
  to.startPage = from.startPage;
}

}  // namespace

void AddPane(DiagramContext& d) {
  DiagramState& s = d.diagram;
  if (s.paneCount >= kMaxPanes) return;
  ClearDiagramScreen(d);
  ++s.paneCount;
  // The new pane starts as a copy of template pane 0.
  s.panes[s.paneCount] = s.panes[0];
  FitValueAxes(d);
  InitPane(d, s.paneCount);
  // The drawing searches from this page: found once here, not from the oldest data each time.
  FindPaneStartPage(d, s.paneCount);
  RedrawDiagram(d);
}

void DeletePane(DiagramContext& d) {
  DiagramState& s = d.diagram;
  if (s.paneCount <= 1) return;
  ChoosePane(d);
  // Esc during the choice deletes nothing.
  if (d.ui.editorEscaped) return;
  // Moves the panes after the chosen one down a place over it. With 3 panes and pane 1 chosen,
  // panes 2 and 3 become 1 and 2, and slot 3 keeps a stale copy beyond paneCount.
  std::copy(s.panes.begin() + s.selectedPane + 1, s.panes.begin() + s.paneCount + 1,
            s.panes.begin() + s.selectedPane);
  ClearDiagramScreen(d);
  --s.paneCount;
  FitValueAxes(d);
  RedrawDiagram(d);
}

void ChoosePane(DiagramContext& d) {
  DiagramState& s = d.diagram;
  GraphicsLibrary& lib = d.graphics.library;
  d.ui.editorEscaped = false;
  s.selectedPane = 1;
  UseWholeScreen(d);
  lib.setWriteMode(WriteMode::Xor);
  lib.setColor(colour::kYellow);
  lib.setLineThickness(LineThickness::Thick);
  for (;;) {
    MarkPane(d, s.selectedPane);
    const int previous = s.selectedPane;
    std::uint8_t k = 0;
    ReadFieldKey(d, k, s.selectedPane, s.paneCount);
    // previous was read before the key moved selectedPane, so this erases the old frame; the next
    // round draws the new one.
    MarkPane(d, previous);
    if (k == key::kEsc) d.ui.editorEscaped = true;
    if (k == key::kEsc || k == key::kEnter) break;
  }
  lib.setLineThickness(LineThickness::Normal);
  lib.setWriteMode(WriteMode::Copy);
}

void ChangePane(DiagramContext& d) {
  DiagramState& s = d.diagram;
  d.ui.editorEscaped = false;
  // With one pane there is nothing to choose, so editorEscaped stays false.
  if (s.paneCount < 2) {
    s.selectedPane = 1;
  } else {
    DrawButtonBar(d.graphics, kChooseBar);
    ChoosePane(d);
  }
  DiagramPane& pane = s.panes[s.selectedPane];
  const std::int32_t oldStart = pane.timeStart;
  std::uint8_t mode = 0;
  // A change of mode ends the dialog, which opens again with the mask for the new mode until it
  // ends with the mode unchanged.
  do {
    mode = pane.paneMode;
    const MaskUse& mask = mode == kPaneXy ? kPaneXyMask : kPaneDefaultMask;
    PaneDialog(d, s.selectedPane, mask.name, kOptimiseKeyText, mask.list);
  } while (pane.paneMode != mode);
  if (pane.timeStart != oldStart) FindPaneStartPage(d, s.selectedPane);
  // With a single pane the template follows its time axis, so a pane added later starts with it.
  if (s.paneCount == 1) CopyTimeAxis(s.panes[1], s.panes[0]);
  ClearDiagramScreen(d);
  RedrawDiagram(d);
}

void EditTimeScale(DiagramContext& d) {
  DiagramState& s = d.diagram;
  // Index 0 selects the template for the dialog.
  s.selectedPane = 0;
  d.ui.editorEscaped = false;
  const std::int32_t oldStart = s.panes[0].timeStart;
  PaneDialog(d, 0, kTimeScaleMask.name, "", kTimeScaleMask.list);
  // Every pane takes the template's start page with its time axis: it must belong to the
  // new start.
  if (s.panes[0].timeStart != oldStart) FindPaneStartPage(d, 0);
  // On Esc the panes keep their own time axes.
  if (!d.ui.editorEscaped)
    for (int i = 1; i <= s.paneCount; ++i) CopyTimeAxis(s.panes[0], s.panes[i]);
  ClearDiagramScreen(d);
  RedrawDiagram(d);
}

}  // namespace durnax
