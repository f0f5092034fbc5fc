/*
 * Turns what the data store recorded into a starting layout of panes. FindRecordedChannels walks
 * every data record once, collecting the named variables in first-seen order and the latest time
 * after the data start. FitTimeAxisToRecording sets pane 0's time axis from that span.
 * LayOutRecordedChannels then fills panes 1 onward with up to four of those variables each. Pane 0
 * gets its axis and start page before the others, since each new pane copies pane 0's start page.
 */
#include "diagram/recorded_channels.h"

#include <algorithm>

#include "diagram/data_time.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "diagram/nice_scale.h"
#include "trace/trace_pages.h"

namespace durnax {
namespace {

// Curves sit in slots 1 to 4. With 9 variables, (9+3)/4 = 3 panes are made, and the third holds
// one variable and three slots set to 0.
constexpr int kCurvesPerPane = 4;
// A recording shorter than the default axis still gets that axis.
constexpr std::int32_t kShortestAxis = 20;
// The pixels NiceScale lays the time axis out over: about ten steps across the pane.
constexpr int kTimeAxisPixels = 200;

constexpr std::int32_t kTicksPerSecond = 10000;
constexpr std::int32_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int32_t kTicksPerHour = 60 * kTicksPerMinute;

// The unit follows the axis end: under 10000 gives 0, under 2 min gives 1, under 2 h gives 2, and
// anything longer gives 3. For example, 150000 (15 s) gives 1.
std::uint8_t UnitFor(std::int32_t span) {
  if (span < kTicksPerSecond) return 0;
  if (span < 2 * kTicksPerMinute) return 1;
  if (span < 2 * kTicksPerHour) return 2;
  return 3;
}

}  // namespace

RecordedChannels FindRecordedChannels(DiagramContext& d) {
  RecordedChannels found;
  const std::int32_t start = d.diagram.dataStartTime;
  std::vector<bool> seen(Configuration::kVariables, false);
  ForEachDataRecord(d, [&](const TraceRecord& r) {
    // The span grows with each record's time, so it ends as the latest whatever order the records
    // come in.
    found.span = std::max(found.span, TimeSinceStart(static_cast<std::int32_t>(r.time), start));
    const int v = r.variable;
    // Variables outside the table, already seen or unnamed are skipped, so each appears once, in
    // the order of its first record.
    if (v >= Configuration::kVariables || seen[v] || !VariableNamed(d.config, v)) return;
    seen[v] = true;
    found.variables.push_back(v);
  });
  return found;
}

void FitTimeAxisToRecording(DiagramContext& d, std::int32_t span) {
  DiagramPane& t = d.diagram.panes[0];
  Real6 low = 0;
  Real6 high = std::max(span, kShortestAxis);
  Real6 step;
  NiceScale(kTimeAxisPixels, low, high, step);
  // At least one tick, so the rounding of the end below never divides by zero.
  const std::int32_t ticks = std::max<std::int32_t>(RoundToLong(step), 1);
  t.timeStart = 0;
  t.timeStep = ticks;
  // The end is the first step that reaches the last record: no empty step beyond it.
  t.timeEnd = (std::max(span, kShortestAxis) + ticks - 1) / ticks * ticks;
  // With span 95 and step 20, the end above is (95+19)/20*20 = 100, which gives unit 0.
  t.timeUnit = UnitFor(t.timeEnd);
}

bool LayOutRecordedChannels(DiagramContext& d) {
  DiagramState& s = d.diagram;
  const RecordedChannels channels = FindRecordedChannels(d);
  if (channels.variables.empty()) return false;
  FitTimeAxisToRecording(d, channels.span);
  // Pane 0's start page is found only after its time axis is set, and each new pane then copies
  // it.
  FindPaneStartPage(d, 0);
  const int count = static_cast<int>(channels.variables.size());
  // At most kMaxPanes panes are made; variables beyond their slots get no curve.
  s.paneCount = std::min(kMaxPanes, (count + kCurvesPerPane - 1) / kCurvesPerPane);
  for (int i = 1; i <= s.paneCount; ++i) {
    InitPane(d, i);
    DiagramPane& pane = s.panes[i];
    pane.startPage = s.panes[0].startPage;
    for (int c = 1; c <= kCurvesPerPane; ++c) {
      const int k = (i - 1) * kCurvesPerPane + c - 1;
      pane.curves[c] = static_cast<std::int16_t>(k < count ? channels.variables[k] : 0);
    }
    // Each value axis is fitted only after all four slots of the pane are set.
    OptimiseY(d, i);
  }
  return true;
}

}  // namespace durnax
