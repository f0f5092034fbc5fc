#include "diagram/measure_cursor.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/physical_values.h"
#include "diagram/data_time.h"
#include "diagram/diagram_context.h"
#include "diagram/diagram_drawing.h"
#include "diagram/diagram_search.h"
#include "diagram/timing_diagram.h"
#include "graphics/graphics_screen.h"
#include "graphics/graphics_text.h"
#include "platform/real6/number_format.h"
#include "store/xms_store.h"
#include "trace/trace_pages.h"
#include "ui/key_codes.h"
#include "ui/key_input.h"
#include "ui/message_box.h"

namespace durnax {
namespace {

constexpr int kPaneCurves = 4;
constexpr int kStepOne = 1;
constexpr int kStepNine = 10;
constexpr int kRecordsPerJump = 9;
constexpr int kMaximum = 11;
constexpr int kMinimum = -11;
// Three failed searches in one positioning: the curve has nothing more to show.
constexpr int kMostFailures = 2;
constexpr double kExtremeBound = 1000000.0;
constexpr std::uint8_t kCursorColour = 15;
constexpr int kNameEndColumn = 74;
constexpr int kNameRow = 2;
constexpr int kReadoutColumn = 64;
constexpr int kValueRow = 3;
constexpr int kTimeRow = 4;
constexpr int kTicksPerSecond = 10000;
constexpr std::string_view kNoCurveText = "No curve to measure";

bool Qualifies(const DiagramContext& d, int pane, int curve) {
  if (pane < 1 || pane > d.diagram.paneCount) return false;
  const DiagramPane& p = d.diagram.panes[pane];
  return p.paneMode != kPaneXy && CurveDefined(d, p, curve);
}

bool AnyCurveQualifies(const DiagramContext& d) {
  for (int pane = 1; pane <= d.diagram.paneCount; ++pane)
    for (int curve = 1; curve <= kPaneCurves; ++curve)
      if (Qualifies(d, pane, curve)) return true;
  return false;
}

// Moves the measured curve one place on (or back) at a time until it qualifies; a round
// over every curve without one leaves it where it was.
void StepMeasureCurve(DiagramContext& d, int delta) {
  DiagramState& s = d.diagram;
  if (s.paneCount < 1) return;
  int pane = s.measurePane, curve = s.measureCurve;
  for (int tries = 0; tries <= kPaneCurves * (kMaxPanes + 1); ++tries) {
    curve += delta;
    if (curve > kPaneCurves) {
      curve = 1;
      if (++pane > s.paneCount) pane = 1;
    } else if (curve < 1) {
      curve = kPaneCurves;
      if (--pane < 1) pane = s.paneCount;
    }
    if (Qualifies(d, pane, curve)) {
      s.measurePane = pane;
      s.measureCurve = curve;
      return;
    }
  }
}

// What the cursor stands on: the record found last and where it lies in the pane.
struct CursorPlace {
  bool valid = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
  Real6 value;
  std::int32_t time = 0;
};

class Measurement {
 public:
  explicit Measurement(DiagramContext& d) : d_(d), s_(d.diagram), lib_(d.graphics.library) {}

  void Run();

 private:
  int Variable() const { return s_.panes[s_.measurePane].curves[s_.measureCurve]; }
  const DiagramPane& Pane() const { return s_.panes[s_.measurePane]; }
  // The searches go on over the ends of the data into the store's other pages, which a
  // step never should: beyond an end they find nothing.
  void Forward(int v) {
    s_.measureForward = true;
    const TraceDataRange& r = d_.trace.data;
    if (r.readPos.page == r.dataEnd.page && r.readPos.index > r.dataEnd.index) return NoRecord();
    NextOfVariable(d_, v);
  }
  void Back(int v) {
    s_.measureForward = false;
    const TraceDataRange& r = d_.trace.data;
    if (r.readPos.page == r.dataStart.page && r.readPos.index < r.dataStart.index)
      return NoRecord();
    PrevOfVariable(d_, v);
  }
  void NoRecord() {
    s_.recordFound = false;
    s_.dataEndReached = true;
  }
  // The search cursor stands after the shown record when the last search went forward,
  // before it when it went back: a step the other way first passes that record again.
  void Turn(bool forward, int v) {
    if (s_.measureForward == forward) return;
    if (forward)
      Forward(v);
    else
      Back(v);
  }
  void ShowCurve();
  void Search(int v);
  void SearchExtreme(int v, bool largest);
  void PlaceOnFound(int v);
  void Position(int v);
  void DrawCursor();
  void ShowReadout();
  bool TakeKey(int v);
  void PaneViewport() {
    lib_.setViewport(kPlotLeft, Pane().top, d_.graphics.maxX, Pane().bottom, true);
  }

  DiagramContext& d_;
  DiagramState& s_;
  GraphicsLibrary& lib_;
  std::uint16_t picture_ = 0;
  int shownPane_ = 0, shownCurve_ = 0;
  PaneScale scale_;
  CursorPlace place_;
  int failures_ = 0;
  bool ending_ = false;
};

void Measurement::ShowCurve() {
  if (shownPane_ == s_.measurePane && shownCurve_ == s_.measureCurve) return;
  shownPane_ = s_.measurePane;
  shownCurve_ = s_.measureCurve;
  UseWholeScreen(d_);
  RestoreGraphicsScreen(d_, picture_);
  scale_ = PaneScaling(d_, Pane());
  place_.valid = false;
}

void Measurement::SearchExtreme(int v, bool largest) {
  // Where the cursor stands, to go back to when the window holds no value to mark.
  const StorePos before = d_.trace.data.readPos;
  const std::int32_t value0 = s_.foundValue, time0 = s_.foundTime;
  const bool found0 = s_.recordFound, end0 = s_.dataEndReached, forward0 = s_.measureForward;

  const Real6 bound = Real6::FromDouble(largest ? -kExtremeBound : kExtremeBound);
  Real6 best = bound;
  bool marked = false;
  StorePos mark;
  const std::int32_t left = Pane().timeStart;
  const std::int32_t right = Pane().timeEnd;
  auto since = [&] { return TimeSinceStart(s_.foundTime, s_.dataStartTime); };
  FindPaneStart(d_, Pane(), v);
  do {
    NextOfVariable(d_, v);
    if (!s_.recordFound) continue;
    // The search may start well before the window: of the records left of it only the
    // last one counts.
    if (since() < left) {
      best = bound;
      marked = false;
    }
    const Real6 value = VariableToPhysical(d_.config, static_cast<std::uint16_t>(s_.foundValue), v);
    if (largest ? value > best : value < best) {
      best = value;
      mark = d_.trace.data.readPos;
      marked = true;
    }
  } while (!(s_.recordFound && since() > right) && !s_.dataEndReached);

  if (!marked) {
    LoadPage(d_, before.page);
    d_.trace.data.readPos = before;
    s_.foundValue = value0;
    s_.foundTime = time0;
    s_.recordFound = found0;
    s_.dataEndReached = end0;
    s_.measureForward = forward0;
    Beep(d_);
    return;
  }
  LoadPage(d_, mark.page);
  d_.trace.data.readPos = mark;
  Back(v);
}

void Measurement::Search(int v) {
  switch (s_.measureStep) {
    case kStepNine:
      for (int k = 0; k < kRecordsPerJump; ++k) {
        Forward(v);
        if (!s_.recordFound) break;
      }
      break;
    case -kStepNine:
      for (int k = 0; k < kRecordsPerJump; ++k) {
        Back(v);
        if (!s_.recordFound) break;
      }
      break;
    case kMaximum:
      SearchExtreme(v, true);
      break;
    case kMinimum:
      SearchExtreme(v, false);
      break;
    case -kStepOne:
      Back(v);
      break;
    default:
      Forward(v);
      break;
  }
}

// Puts the cursor on the record found last; its x may lie outside the window.
void Measurement::PlaceOnFound(int v) {
  place_.valid = true;
  place_.time = s_.foundTime;
  place_.x = TimeToX(scale_, s_.foundTime, s_.dataStartTime);
  place_.value = VariableToPhysical(d_.config, static_cast<std::uint16_t>(s_.foundValue), v);
  place_.y = std::clamp<std::int32_t>(ValueToY(place_.value, scale_), 0, scale_.height);
}

// Moves the cursor by measureStep onto a record inside the pane's time window. A record
// outside it makes the cursor walk back in record by record. When the walk has turned at
// both edges the window holds no record of the curve: the cursor goes back to the record
// the step found first and stands at the window's edge, so that steps still move it on.
void Measurement::Position(int v) {
  const int right = d_.graphics.maxX - kPlotLeft;
  bool turnedAtLeft = false, turnedAtRight = false;
  struct {
    bool valid = false;
    StorePos pos;
    bool forward = true;
    std::int32_t time = 0, value = 0;
  } first;
  do {
    Search(v);
    if (!s_.recordFound) {
      s_.measureStep = -s_.measureStep;
      ++failures_;
      continue;
    }
    if (!first.valid)
      first = {true, d_.trace.data.readPos, s_.measureForward, s_.foundTime, s_.foundValue};
    s_.measureStep = 0;
    PlaceOnFound(v);
    const bool left = place_.x<0, beyond = place_.x> right;
    if (left && !turnedAtRight) {
      s_.measureStep = kStepOne;
      turnedAtLeft = true;
    } else if (beyond && !turnedAtLeft) {
      s_.measureStep = -kStepOne;
      turnedAtRight = true;
    } else if (left || beyond) {
      LoadPage(d_, first.pos.page);
      d_.trace.data.readPos = first.pos;
      s_.measureForward = first.forward;
      s_.foundTime = first.time;
      s_.foundValue = first.value;
      PlaceOnFound(v);
    }
    place_.x = std::clamp(place_.x, 0, right);
  } while (s_.measureStep != 0 && failures_ <= kMostFailures);
  if (failures_ > kMostFailures) ending_ = true;
  failures_ = 0;
}

void Measurement::DrawCursor() {
  if (!place_.valid) return;
  lib_.setColor(kCursorColour);
  PaneViewport();
  const int row = scale_.height - place_.y;
  lib_.line(place_.x, 0, place_.x, scale_.height);
  lib_.line(0, row, d_.graphics.maxX, row);
  UseWholeScreen(d_);
}

// The texts go over the cursor lines, which cross the name's cell at the pane's top row.
void Measurement::ShowReadout() {
  const std::string& name = d_.config.variableDefs[Variable()].name;
  CellText(d_.graphics, kNameEndColumn - static_cast<int>(name.size()), kNameRow, name);
  if (!place_.valid) return;
  const Real6 seconds =
      Real6(TimeSinceStart(place_.time, s_.dataStartTime)) / Real6(kTicksPerSecond);
  CellText(d_.graphics, kReadoutColumn, kValueRow, RealText(place_.value, 10, 2));
  CellText(d_.graphics, kReadoutColumn, kTimeRow, RealText(seconds, 10, 3));
}

// False for the key that ends the measurement.
bool Measurement::TakeKey(int v) {
  const std::uint8_t code = ReadKeyCode(d_);
  DrawCursor();
  if (ending_ || code == key::kEsc) return false;
  switch (code) {
    case key::kLeft:
      s_.measureStep = -kStepOne;
      Turn(false, v);
      break;
    case key::kTab:
      s_.measureStep = kStepNine;
      Turn(true, v);
      break;
    case key::kShiftTab:
      s_.measureStep = -kStepNine;
      Turn(false, v);
      break;
    case 'A':
    case 'a':
      s_.measureStep = kMaximum;
      break;
    case 'I':
    case 'i':
      s_.measureStep = kMinimum;
      break;
    case key::kDown:
    case key::kUp:
      // The new curve's first record from where the search stands, or the one before it.
      if (code == key::kDown)
        NextMeasureCurve(d_);
      else
        PrevMeasureCurve(d_);
      s_.measureStep = kStepOne;
      s_.measureForward = true;
      break;
    default:
      s_.measureStep = kStepOne;
      Turn(true, v);
      break;
  }
  return true;
}

void Measurement::Run() {
  picture_ = SaveGraphicsScreen(d_);
  lib_.setWriteMode(WriteMode::Xor);

  s_.measurePane = kMaxPanes;
  s_.measureCurve = kPaneCurves;
  NextMeasureCurve(d_);
  const int first = Variable();
  FindPaneStart(d_, Pane(), first);
  NextOfVariable(d_, first);
  s_.measureForward = true;
  // A forward step that finds nothing turns back, so the cursor still finds a record.
  s_.measureStep = kStepOne;

  for (;;) {
    const int v = Variable();
    ShowCurve();
    Position(v);
    DrawCursor();
    ShowReadout();
    if (!TakeKey(v)) break;
  }

  UseWholeScreen(d_);
  RestoreGraphicsScreen(d_, picture_);
  XmsFree(d_, picture_);
  lib_.setWriteMode(WriteMode::Copy);
}

}  // namespace

void NextMeasureCurve(DiagramContext& d) {
  StepMeasureCurve(d, 1);
}

void PrevMeasureCurve(DiagramContext& d) {
  StepMeasureCurve(d, -1);
}

void MeasureCursor(DiagramContext& d) {
  const DiagramState& s = d.diagram;
  if (s.paneCount < 1) return;
  if (s.paneCount == 1 && s.panes[1].paneMode == kPaneXy) return;
  if (!AnyCurveQualifies(d)) {
    ShowWarning(d, kNoCurveText, false);
    return;
  }
  Measurement(d).Run();
}

}  // namespace durnax
