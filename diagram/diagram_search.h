#pragma once
#include <cstdint>

namespace durnax {

struct DiagramContext;
struct DiagramPane;

// At start-up: no panes, pane 0 the default time scale.
void ResetDiagram(DiagramContext& d);
// Makes pane i (0..4) a new, empty pane with pane 0's time axis; nothing for other i.
void InitPane(DiagramContext& d, int i);
// Flushes the ring and finds the data range of the store; when the diagram opens and after
// a trace file was loaded.
void PrepareDiagramData(DiagramContext& d);
// Whether curve c (1..4) of the pane shows a variable with a name.
bool CurveDefined(const DiagramContext& d, const DiagramPane& pane, int c);

// Searches from the store cursor (TraceDataRange::readPos); results in foundValue,
// foundTime, recordFound and dataEndReached.
void PrevPage(DiagramContext& d);
void NextOfVariable(DiagramContext& d, int v);
void PrevOfVariable(DiagramContext& d, int v);
// The next record of any curve of the pane; `curve` is the matching curve number.
void NextOfPane(DiagramContext& d, const DiagramPane& pane, int& curve);
// Puts the cursor just before the last record of v left of the pane's time range.
void FindPaneStart(DiagramContext& d, const DiagramPane& pane, int v);
// Sets startPage of pane i.
void FindPaneStartPage(DiagramContext& d, int i);

}  // namespace durnax
