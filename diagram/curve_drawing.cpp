#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "config/physical_values.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "graphics/graphics_text.h"
#include "graphics/markers.h"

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

// The x of record times in a pane over time. Many records fall on one pixel column, and
// the mapping only grows with the time when the scale is positive: the column's last time
// is found once, and later times up to it need no arithmetic.
class TimeColumns {
 public:
  TimeColumns(const PaneScale& scale, std::int32_t dataStartTime)
      : scale_(scale), start_(dataStartTime), growing_(scale.xScale > 0) {}

  // Pre: the times asked for do not decrease while growing_.
  int operator()(std::int32_t t) {
    if (growing_ && t >= first_ && t <= last_) return x_;
    x_ = X(t);
    first_ = last_ = t;
    if (growing_) FindLastOfColumn();
    return x_;
  }

 private:
  static constexpr int kTries = 8;

  int X(std::int64_t t) const { return TimeToX(scale_, static_cast<std::int32_t>(t), start_); }
  // The estimate of the column's end from the scale, checked against the exact mapping.
  void FindLastOfColumn() {
    const double perPixel = 1.0 / scale_.xScale.toDouble();
    const double edge = (x_ + scale_.x0 + 0.5) * perPixel + start_;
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
  std::int32_t start_;
  bool growing_;
  std::int32_t first_ = 1, last_ = 0;
  int x_ = 0;
};

// Draws the polyline of one curve in the viewport of its pane. Consecutive lines within one
// pixel column join into one vertical line from their lowest to their highest row, the
// same pixels in one colour; with markers every line is drawn in its order, as a marker
// covers the lines under it.
class CurvePen {
 public:
  CurvePen(GraphicsState& g, int marker, bool markers)
      : g_(g),
        marker_(marker),
        markers_(markers),
        join_(!markers && g.library.writeMode() == WriteMode::Copy &&
              g.library.lineThickness() == LineThickness::Normal) {}
  ~CurvePen() { flush(); }

  void point(int x, int y) {
    if (markers_) PutMarker(g_, x, y, marker_);
  }
  void line(int x1, int y1, int x2, int y2) {
    if (join_ && x1 == x2) {
      if (open_ && x1 == x_) {
        low_ = std::min({low_, y1, y2});
        high_ = std::max({high_, y1, y2});
        return;
      }
      flush();
      open_ = true;
      x_ = x1;
      low_ = std::min(y1, y2);
      high_ = std::max(y1, y2);
      return;
    }
    flush();
    g_.library.line(x1, y1, x2, y2);
  }

 private:
  void flush() {
    if (!open_) return;
    open_ = false;
    // Rows beyond the viewport are clipped anyway; leaving them out saves the walk.
    const Viewport& v = g_.library.viewport();
    const int low = std::max(low_, -1), high = std::min(high_, v.height() + 1);
    if (low <= high) g_.library.line(x_, low, x_, high);
  }

  GraphicsState& g_;
  int marker_;
  bool markers_;
  bool join_;
  bool open_ = false;
  int x_ = 0, low_ = 0, high_ = 0;
};

const VariableDef& Variable(const Configuration& c, int v) {
  return c.variableDefs[v >= 0 && v < Configuration::kVariables ? v : 0];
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

// Curve v over time from the record found, which lies left of the pane or is the first
// record of v. Two records with one time stamp are drawn a time unit apart.
void DrawTimeCurve(DiagramContext& d, const PaneScale& scale, int v, CurvePen& pen) {
  DiagramState& s = d.diagram;
  TimeColumns columns(scale, s.dataStartTime);
  RawPixels rows([&](std::uint16_t raw) {
    return scale.height - ValueToY(VariableToPhysical(d.config, raw, v), scale);
  });
  std::int32_t prevT = s.foundTime;
  int prevX = columns(prevT);
  int prevY = rows(s.foundValue);
  pen.point(prevX, prevY);
  // The last record of the data is drawn too, and no search goes past it.
  if (s.dataEndReached) return;
  NextOfVariable(d, v);
  while (s.recordFound) {
    if (s.foundTime <= prevT && prevT < std::numeric_limits<std::int32_t>::max())
      s.foundTime = prevT + 1;
    prevT = s.foundTime;
    const int x = columns(prevT);
    const int y = rows(s.foundValue);
    if (x >= prevX) pen.line(prevX, prevY, x, y);
    pen.point(x, y);
    prevX = x;
    prevY = y;
    if (s.dataEndReached || x > d.graphics.maxX) return;
    NextOfVariable(d, v);
  }
}

// Curve v over curve 1: each point joins the latest value of curve 1 with the next value of
// v, or values of both with one time stamp. Ends after the pane's right edge in time.
void DrawXyCurve(DiagramContext& d, const DiagramPane& pane, const PaneScale& scale, int c,
                 CurvePen& pen) {
  DiagramState& s = d.diagram;
  const int v = pane.curves[c];
  const int xv = pane.curves[1];
  if (xv == v || s.dataEndReached) return;
  std::int32_t yT = s.foundTime, yRaw = s.foundValue;
  const std::int64_t tLimit = std::int64_t{pane.timeEnd} + s.dataStartTime;
  NextOfVariable(d, xv);
  if (!s.recordFound) return;
  std::int32_t xT = s.foundTime, xRaw = s.foundValue;

  RawPixels columns(
      [&](std::uint16_t raw) { return ValueToX(scale, VariableToPhysical(d.config, raw, xv)); });
  RawPixels rows([&](std::uint16_t raw) {
    return scale.height - ValueToY(VariableToPhysical(d.config, raw, v), scale);
  });
  int prevX = columns(xRaw), prevY = rows(yRaw);
  pen.point(prevX, prevY);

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
      pen.line(prevX, prevY, x, y);
      pen.point(x, y);
      prevX = x;
      prevY = y;
    }
    if (s.foundTime > tLimit) return;
  }
}

}  // namespace

void DrawCurve(DiagramContext& d, const DiagramPane& pane, int c, int /*i*/) {
  if (c < 1 || c > 4) return;
  DiagramState& s = d.diagram;
  const PaneScale scale = PaneScaling(d, pane);
  DrawLegend(d, pane, c);
  if (pane.paneMode == kPaneAxesOnly) return;
  const int v = pane.curves[c];
  FindPaneStart(d, pane, v);
  // A backward search that found the very first record of the data has also reached the
  // start of the data: that says nothing about the walk forward from it.
  if (s.recordFound) s.dataEndReached = false;
  if (!s.recordFound) NextOfVariable(d, v);
  d.graphics.library.setColor(static_cast<std::uint8_t>(c + 9));
  if (!s.recordFound) return;
  CurvePen pen(d.graphics, c + 9, s.markersOn);
  if (pane.paneMode == kPaneXy)
    DrawXyCurve(d, pane, scale, c, pen);
  else
    DrawTimeCurve(d, scale, v, pen);
}

}  // namespace durnax
