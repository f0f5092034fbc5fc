#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "config/physical_values.h"
#include "diagram/data_time.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "graphics/graphics_text.h"
#include "graphics/markers.h"
#include "trace/trace_pages.h"

namespace durnax {
namespace {

constexpr std::uint8_t kLegendTextColour = colour::kLightGrey;
constexpr int kLegendSpacing = 150;
constexpr int kLegendRow = 10;

// The pixel of every raw value of one variable, worked out once per drawing: a curve has
// far more points than its variable has distinct values.
class RawPixels {
 public:
  template <typename Convert>
  explicit RawPixels(Convert convert) : convert_(convert) {}

  int operator()(std::int32_t raw) {
    const auto key = static_cast<std::uint16_t>(raw);
    std::int16_t& p = known_[key];
    if (p == kUnknown) p = static_cast<std::int16_t>(convert_(key));
    return p;
  }

 private:
  // Pixels are limited to +-32000, so this is never a result.
  static constexpr std::int16_t kUnknown = std::numeric_limits<std::int16_t>::min();
  std::function<int(std::uint16_t)> convert_;
  std::vector<std::int16_t> known_ = std::vector<std::int16_t>(65536, kUnknown);
};

// The x of times since the start of the data in a pane over time. Many records fall on one
// pixel column, and the mapping only grows with the time when the scale is positive: the
// column's last time is found once, and later times up to it need no arithmetic.
class TimeColumns {
 public:
  explicit TimeColumns(const PaneScale& scale) : scale_(scale), growing_(scale.xScale > 0) {}

  // Any time; times that follow each other within a column cost no arithmetic.
  int operator()(std::int32_t t) {
    if (growing_ && t >= first_ && t <= last_) return x_;
    x_ = X(t);
    first_ = last_ = t;
    if (growing_) FindLastOfColumn();
    return x_;
  }

 private:
  static constexpr int kTries = 8;

  int X(std::int64_t t) const { return TimeToX(scale_, static_cast<std::int32_t>(t), 0); }
  // The estimate of the column's end from the scale, checked against the exact mapping.
  void FindLastOfColumn() {
    const double perPixel = 1.0 / scale_.xScale.toDouble();
    const double edge = (x_ + scale_.x0 + 0.5) * perPixel;
    auto last = static_cast<std::int64_t>(
        std::clamp<double>(edge, first_, std::numeric_limits<std::int32_t>::max()));
    for (int n = 0; last > first_ && X(last) != x_; ++n) {
      if (n == kTries) return;
      --last;
    }
    for (int n = 0;
         n < kTries && last < std::numeric_limits<std::int32_t>::max() && X(last + 1) == x_; ++n)
      ++last;
    last_ = static_cast<std::int32_t>(last);
  }

  const PaneScale& scale_;
  bool growing_;
  std::int32_t first_ = 1, last_ = 0;
  int x_ = 0;
};

// The polyline of one curve, kept until it is drawn in its turn: the curves of a pane are
// read together but drawn one after the other, each over the ones before. Consecutive lines
// within one pixel column join into one vertical line from their lowest to their highest
// row, the same pixels in one colour; with markers every line keeps its place, as a marker
// covers the lines under it.
class CurvePath {
 public:
  CurvePath(bool markers, bool join) : markers_(markers), join_(join && !markers) {}

  void point(int x, int y) {
    if (markers_) steps_.push_back({Step::kMarker, x, y, x, y});
  }
  // The first point of a curve is a dot of its own: a curve of a single point shows too,
  // with markers off, where no line starts from it.
  void first(int x, int y) {
    line(x, y, x, y);
    point(x, y);
  }
  void line(int x1, int y1, int x2, int y2) {
    Step* last = steps_.empty() ? nullptr : &steps_.back();
    if (join_ && x1 == x2) {
      if (last && last->kind == Step::kColumn && last->x1 == x1) {
        last->y1 = std::min({last->y1, y1, y2});
        last->y2 = std::max({last->y2, y1, y2});
      } else {
        steps_.push_back({Step::kColumn, x1, std::min(y1, y2), x1, std::max(y1, y2)});
      }
      return;
    }
    steps_.push_back({Step::kLine, x1, y1, x2, y2});
  }
  // In the current colour, write mode and viewport.
  void draw(GraphicsState& g, int marker) const {
    GraphicsLibrary& lib = g.library;
    // Rows beyond the viewport are clipped anyway; leaving them out saves the walk.
    const int below = lib.viewport().height() + 1;
    for (const Step& s : steps_) {
      switch (s.kind) {
        case Step::kMarker:
          PutMarker(g, s.x1, s.y1, marker);
          break;
        case Step::kColumn:
          if (std::max(s.y1, -1) <= std::min(s.y2, below))
            lib.line(s.x1, std::max(s.y1, -1), s.x1, std::min(s.y2, below));
          break;
        case Step::kLine:
          lib.line(s.x1, s.y1, s.x2, s.y2);
          break;
      }
    }
  }

 private:
  struct Step {
    enum Kind : std::uint8_t { kMarker, kColumn, kLine } kind;
    int x1, y1, x2, y2;
  };
  bool markers_;
  bool join_;
  std::vector<Step> steps_;
};

const VariableDef& Variable(const Configuration& c, int v) {
  return c.variableDefs[v];
}

void DrawLegend(DiagramContext& d, const DiagramPane& pane, int c) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  const int x = (c - 1) * kLegendSpacing + 30;
  lib.setColor(static_cast<std::uint8_t>(c + 9));
  lib.line(x - 20, kLegendRow, x, kLegendRow);
  std::string text = Variable(d.config, pane.curves[c]).name;
  const std::string& unit = VariableFormat(d.config, pane.curves[c]).unit;
  if (!unit.empty()) text += " [" + unit + "]";
  lib.setColor(kLegendTextColour);
  LabelAt(g, x + 5, kLegendRow, text, 6);
}

// A record's place in the data, counted in records from the first record of dataStart's page
// along the ring of pages.
std::int64_t DataIndex(const DiagramContext& d, const StorePos& p) {
  const std::uint32_t size = d.traceStore.sizeBytes;
  const std::uint32_t pages =
      (p.page + size - d.trace.data.dataStart.page) % size / kTracePageBytes;
  return std::int64_t{pages} * kTraceRingHalf + p.index;
}

// One curve over time: the records of v from its first point on, until the first point right
// of the pane or the end of the data. A record whose time does not lie after the point before
// it is drawn one time unit after its own time: a second record with one time stamp a unit
// later, and a third with it there too.
class TimeCurve {
 public:
  TimeCurve(DiagramContext& d, const PaneScale& scale, TimeColumns& columns, int c, int v,
            bool join)
      : c_(c),
        v_(v),
        maxX_(d.graphics.maxX),
        dataStartTime_(d.diagram.dataStartTime),
        columns_(columns),
        rows_([&d, &scale, v](std::uint16_t raw) {
          return scale.height - ValueToY(VariableToPhysical(d.config, raw, v), scale);
        }),
        path_(d.diagram.markersOn, join) {}

  int curve() const { return c_; }
  int variable() const { return v_; }
  bool done() const { return done_; }
  // The first record of v at or after this place of the data belongs to the curve.
  std::int64_t from() const { return from_; }
  const CurvePath& path() const { return path_; }

  // The record of v found by the searches, just before the cursor.
  void start(DiagramContext& d) {
    const DiagramState& s = d.diagram;
    if (!s.recordFound) return;
    prevT_ = TimeSinceStart(s.foundTime, dataStartTime_);
    prevX_ = columns_(prevT_);
    prevY_ = rows_(s.foundValue);
    path_.first(prevX_, prevY_);
    // The last record of the data is drawn too, and nothing is read past it.
    done_ = s.dataEndReached;
    from_ = DataIndex(d, d.trace.data.readPos);
  }
  void take(std::int32_t time, std::int32_t value) {
    time = TimeSinceStart(time, dataStartTime_);
    if (time <= prevT_ && time < std::numeric_limits<std::int32_t>::max()) ++time;
    prevT_ = time;
    const int x = columns_(time);
    const int y = rows_(value);
    if (x >= prevX_) path_.line(prevX_, prevY_, x, y);
    path_.point(x, y);
    prevX_ = x;
    prevY_ = y;
    done_ = x > maxX_;
  }

 private:
  int c_, v_, maxX_;
  std::int32_t dataStartTime_;
  TimeColumns& columns_;
  RawPixels rows_;
  CurvePath path_;
  bool done_ = true;
  std::int64_t from_ = 0;
  std::int32_t prevT_ = 0;
  int prevX_ = 0, prevY_ = 0;
};

// The curves over time take their records in one walk through the store, page by page,
// from the first curve's start to the end of the data or until every curve is done; each
// gets the records of its variable from its own first point on, as its own search would
// find them.
void ReadTimeCurves(DiagramContext& d, std::vector<TimeCurve>& curves) {
  constexpr std::size_t kCurvesMax = 16;
  std::array<std::uint16_t, 256> wanted{};  // by variable: the bits of the curves that take it
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  int active = 0;
  for (std::size_t k = 0; k < curves.size() && k < kCurvesMax; ++k) {
    const int v = curves[k].variable();
    if (curves[k].done() || v < 0 || v >= static_cast<int>(wanted.size())) continue;
    ++active;
    wanted[static_cast<std::size_t>(v)] |= static_cast<std::uint16_t>(1u << k);
    first = std::min(first, curves[k].from());
  }
  if (active == 0) return;

  TraceDataRange& r = d.trace.data;
  const std::int64_t end = DataIndex(d, r.dataEnd);
  std::int64_t at = first;
  int index = static_cast<int>(at % kTraceRingHalf);
  const std::uint32_t size = d.traceStore.sizeBytes;
  LoadPage(d, static_cast<std::uint32_t>(
                  (r.dataStart.page + at / kTraceRingHalf * kTracePageBytes) % size));
  while (at <= end) {
    const int last = static_cast<int>(std::min<std::int64_t>(kTraceRingHalf - 1, index + end - at));
    for (int i = index; i <= last; ++i) {
      const TraceRecord& record = r.page[static_cast<std::size_t>(i)];
      if (record.variable >= wanted.size()) continue;
      std::uint16_t& bits = wanted[record.variable];
      if (bits == 0) continue;
      const std::int64_t here = at + (i - index);
      for (unsigned left = bits; left != 0; left &= left - 1) {
        const int k = std::countr_zero(left);
        TimeCurve& curve = curves[static_cast<std::size_t>(k)];
        if (here < curve.from()) continue;
        curve.take(static_cast<std::int32_t>(record.time), record.value);
        if (!curve.done()) continue;
        bits &= static_cast<std::uint16_t>(~(1u << k));
        if (--active == 0) return;
      }
    }
    at += last - index + 1;
    index = 0;
    if (at <= end) NextPage(d);
  }
}

// Curve v over curve 1: each point joins the latest value of curve 1 with the next value of
// v, or values of both with one time stamp. Ends after the pane's right edge in time.
void DrawXyCurve(DiagramContext& d, const DiagramPane& pane, const PaneScale& scale, int c,
                 CurvePath& path) {
  DiagramState& s = d.diagram;
  const int v = pane.curves[c];
  const int xv = pane.curves[1];
  // Curve 1 itself is shown by its legend only.
  if (xv == v || s.dataEndReached) return;
  std::int32_t yT = s.foundTime, yRaw = s.foundValue;
  NextOfVariable(d, xv);
  if (!s.recordFound) return;
  std::int32_t xT = s.foundTime, xRaw = s.foundValue;

  RawPixels columns(
      [&](std::uint16_t raw) { return ValueToX(scale, VariableToPhysical(d.config, raw, xv)); });
  RawPixels rows([&](std::uint16_t raw) {
    return scale.height - ValueToY(VariableToPhysical(d.config, raw, v), scale);
  });
  int prevX = columns(xRaw), prevY = rows(yRaw);
  path.first(prevX, prevY);

  // The next record of the pane, none once the data end has been reached.
  auto next = [&] {
    int k = 0;
    if (s.dataEndReached) {
      s.recordFound = false;
      return k;
    }
    NextOfPane(d, pane, k);
    return s.recordFound ? k : 0;
  };
  while (!s.dataEndReached) {
    int k = 0;
    do k = next();
    while (s.recordFound && k != 1 && k != c);
    if (!s.recordFound) return;
    // The record found gives one side of the pair; the other side is the latest record of
    // the other curve unless both bear the same time, else the next one of it.
    const int first = k;
    const int other = first == 1 ? c : 1;
    bool complete = false;
    do {
      if (k == first) {
        (first == 1 ? xT : yT) = s.foundTime;
        (first == 1 ? xRaw : yRaw) = s.foundValue;
      }
      if (xT == yT) {
        complete = true;
      } else {
        k = next();
        if (s.recordFound && k == other) {
          (other == 1 ? xT : yT) = s.foundTime;
          (other == 1 ? xRaw : yRaw) = s.foundValue;
          complete = true;
        }
      }
    } while (!complete && !s.dataEndReached);
    if (s.recordFound) {
      const int x = columns(xRaw), y = rows(yRaw);
      path.line(prevX, prevY, x, y);
      path.point(x, y);
      prevX = x;
      prevY = y;
    }
    if (TimeSinceStart(s.foundTime, s.dataStartTime) > pane.timeEnd) return;
  }
}

// The searches that put curve c at its first point: the record left of the pane or the first
// record of v. The forward search finds the record the backward one stopped at once more, so
// that it is drawn once and the cursor stands after it.
void FindFirstPoint(DiagramContext& d, const DiagramPane& pane, int c) {
  const int v = pane.curves[c];
  FindPaneStart(d, pane, v);
  NextOfVariable(d, v);
}

// Copy mode with thin lines, as the diagram draws: lines in one column may join.
bool Joinable(const GraphicsLibrary& lib) {
  return lib.writeMode() == WriteMode::Copy && lib.lineThickness() == LineThickness::Normal;
}

// Panes of a mode unknown to the diagram are drawn over time, as their axes are.
bool OverTime(const DiagramPane& pane) {
  return pane.paneMode != kPaneXy && pane.paneMode != kPaneAxesOnly;
}

// The curves chosen of one pane, and whether to give them the pane's viewport.
struct PaneCurves {
  const DiagramPane* pane;
  std::vector<int> which;
  bool ownViewport;
  int index = 0;  // the pane's number, for `beforePane`
};

// Reading draws nothing, so the curves over time of every pane take their records from one
// walk through the store first; then each pane in turn gets what comes before its curves,
// and its legends and curves in the order of the curves, every one over those before it.
void DrawCurves(DiagramContext& d, const std::vector<PaneCurves>& panes,
                const std::function<void(int)>& beforePane = {}) {
  GraphicsState& g = d.graphics;
  GraphicsLibrary& lib = g.library;
  const bool join = Joinable(lib);
  auto enter = [&](const PaneCurves& p) {
    if (p.ownViewport) lib.setViewport(kPlotLeft, p.pane->top, g.maxX, p.pane->bottom, true);
  };
  auto leave = [&](const PaneCurves& p) {
    if (p.ownViewport) lib.setViewport(0, 0, g.maxX, g.maxY, false);
  };

  // Scales and columns stay in place while the curves refer to them.
  std::vector<PaneScale> scales;
  std::vector<TimeColumns> columns;
  std::vector<TimeCurve> curves;
  scales.reserve(panes.size());
  columns.reserve(panes.size());
  curves.reserve(4 * panes.size());
  for (const PaneCurves& p : panes) {
    const DiagramPane& pane = *p.pane;
    scales.push_back(PaneScaling(d, pane));
    if (!OverTime(pane)) continue;
    // The curves of a pane read their records in step, so one column follows them all.
    columns.emplace_back(scales.back());
    for (int c : p.which) {
      curves.emplace_back(d, scales.back(), columns.back(), c, pane.curves[c], join);
      FindFirstPoint(d, pane, c);
      curves.back().start(d);
    }
  }
  ReadTimeCurves(d, curves);

  auto curve = curves.begin();
  for (std::size_t n = 0; n < panes.size(); ++n) {
    const PaneCurves& p = panes[n];
    const DiagramPane& pane = *p.pane;
    if (beforePane) beforePane(p.index);
    enter(p);
    for (int c : p.which) {
      DrawLegend(d, pane, c);
      if (pane.paneMode == kPaneAxesOnly) continue;
      if (OverTime(pane)) {
        lib.setColor(static_cast<std::uint8_t>(c + 9));
        (curve++)->path().draw(g, c + 9);
        continue;
      }
      FindFirstPoint(d, pane, c);
      lib.setColor(static_cast<std::uint8_t>(c + 9));
      if (!d.diagram.recordFound) continue;
      CurvePath path(d.diagram.markersOn, join);
      DrawXyCurve(d, pane, scales[n], c, path);
      path.draw(g, c + 9);
    }
    leave(p);
  }
}

}  // namespace

void DrawCurve(DiagramContext& d, const DiagramPane& pane, int c, int /*i*/) {
  if (c < 1 || c > 4) return;
  DrawCurves(d, {{&pane, {c}, false}});
}

void DrawPanes(DiagramContext& d, const std::function<void(int)>& beforePane) {
  std::vector<PaneCurves> panes;
  for (int i = 1; i <= std::min(d.diagram.paneCount, kMaxPanes); ++i) {
    const DiagramPane& pane = d.diagram.panes[static_cast<std::size_t>(i)];
    PaneCurves p{&pane, {}, true, i};
    for (int c = 1; c <= 4; ++c)
      if (PaneScaleValid(pane) && CurveDefined(d, pane, c)) p.which.push_back(c);
    panes.push_back(p);
  }
  DrawCurves(d, panes, beforePane);
}

}  // namespace durnax
