#include <gtest/gtest.h>

#include <vector>

#include "diagram/diagram_drawing.h"
#include "diagram/nice_scale.h"
#include "tests/diagram/drawing_fixture.h"

namespace durnax {
namespace {

using testing::DrawingFixture;

Real6 R(double x) {
  return Real6::FromDouble(x);
}

struct Axis {
  Real6 min, max, step;
  bool operator==(const Axis&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Axis& a) {
  return os << a.min.toDouble() << ".." << a.max.toDouble() << " step " << a.step.toDouble();
}

// The axis NiceScale lays out over low..high for so many pixels.
Axis Nice(int pixels, double low, double high) {
  Axis a{R(low), R(high), {}};
  NiceScale(pixels, a.min, a.max, a.step);
  return a;
}

Axis ValueAxis(const DiagramPane& p) {
  return {p.yMin, p.yMax, p.yStep};
}
Axis HorizontalAxis(const DiagramPane& p) {
  return {p.xMin, p.xMax, p.xStep};
}

// Records of variable 1 with these raw values, then of variable 2, one per time unit, in the
// order given; they fill more than one page of the store.
std::vector<TraceRecord> Samples(const std::vector<std::int16_t>& first,
                                 const std::vector<std::int16_t>& second = {}) {
  std::vector<TraceRecord> records;
  std::uint32_t t = 0;
  for (std::int16_t v : first) records.push_back({1, v, t++});
  for (std::int16_t v : second) records.push_back({2, v, t++});
  return records;
}

// A pane's value axis spans every curve's values over all the data; the pane height of one
// pane is 439 pixels.
TEST(OptimiseYTest, TheValueAxisSpansTheRecordedValuesOfAllCurves) {
  std::vector<std::int16_t> long_run(1500, 4);
  long_run[1400] = 23;  // far right of the pane's window, on the second page
  long_run[3] = -7;
  struct Case {
    const char* what;
    std::vector<TraceRecord> records;
    double factor, offset;
    int valueType;
    Axis expected;
  };
  const std::vector<Case> cases{
      {"the whole data", Samples(long_run), 1, 0, 0, Nice(439, -7, 23)},
      {"a constant value is widened by 2 each way", Samples({5, 5, 5}), 1, 0, 0, Nice(439, 3, 7)},
      {"physical values", Samples({10, 50, 30}), 0.5, 10, 0, Nice(439, 0, 20)},
      {"unsigned raw values past 32767", Samples({30000, -25536}), 1, 0, 1,
       Nice(439, 30000, 40000)},
      {"two curves", Samples({1, 2}, {-30, 8}), 1, 0, 0, Nice(439, -30, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingFixture f;
    f.define(1, "SPEED", c.factor, c.offset, "", c.valueType);
    f.define(2, "TORQUE", c.factor, c.offset, "", c.valueType);
    f.record(c.records);
    f.onePane(0, 100, 25);
    f.pane().curves[1] = 1;
    f.pane().curves[3] = 2;
    OptimiseY(f.d(), 1);
    EXPECT_EQ(ValueAxis(f.pane()), c.expected);
  }
}

TEST(OptimiseYTest, AnXyPaneTakesItsHorizontalAxisFromCurveOne) {
  struct Case {
    const char* what;
    std::vector<TraceRecord> records;
    Axis x, y;
  };
  const Axis unchanged{R(0), R(100), R(25)};
  const std::vector<Case> cases{
      {"both curves", Samples({20, 60}, {5, 5}), Nice(590, 20, 60), Nice(439, 3, 7)},
      {"curve 1 alone keeps the value axis", Samples({4, 4}), Nice(590, 3, 5), unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingFixture f;
    f.define(1, "SPEED");
    f.define(2, "TORQUE");
    f.record(c.records);
    f.onePane(0, 100, 25);
    f.pane().paneMode = kPaneXy;
    f.pane().curves[1] = 1;
    f.pane().curves[2] = 2;
    OptimiseY(f.d(), 1);
    EXPECT_EQ(HorizontalAxis(f.pane()), c.x);
    EXPECT_EQ(ValueAxis(f.pane()), c.y);
  }
}

TEST(OptimiseYTest, CurvesWithoutRecordsLeaveTheAxesAlone) {
  DrawingFixture f;
  f.define(1, "SPEED");
  f.define(2, "TORQUE");
  f.record(Samples({1, 2, 3}));
  f.onePane(0, 100, 25);
  f.pane().curves[2] = 2;
  f.pane().curves[4] = 7;  // no name
  OptimiseY(f.d(), 1);
  EXPECT_EQ(ValueAxis(f.pane()), (Axis{R(0), R(100), R(25)}));
}

}  // namespace
}  // namespace durnax
