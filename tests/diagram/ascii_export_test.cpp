#include "diagram/ascii_export.h"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/diagram_context.h"
#include "diagram/diagram_search.h"
#include "store/xms_store.h"
#include "tests/harness/file_text.h"
#include "tests/trace/trace_store_fixture.h"

namespace durnax {
namespace {

using testing::ReadFile;

std::vector<std::string> TypedName(const std::string& name) {
  std::vector<std::string> keys;
  for (char c : name) keys.emplace_back(1, c);
  keys.emplace_back("Enter");
  return keys;
}

class AsciiExportTest : public ::testing::Test {
 protected:
  AsciiExportTest() : fx(16) {
    Configuration& c = d().config;
    c.formatDefs[2].factor = Real6::FromDouble(0.5);
    c.formatDefs[2].unit = "km/h";
    c.formatDefs[3].factor = 1;
    c.formatDefs[3].unit = "Nm";
    for (FormatDef* f : {&c.formatDefs[2], &c.formatDefs[3]}) {
      f->offset = 0;
      f->valueType = 0;
    }
    const struct {
      int v;
      const char* name;
      int format;
    } variables[] = {{4, "Speed", 2}, {5, "Torque", 3}, {6, "", 3}, {7, "Never", 3}};
    for (const auto& v : variables) {
      c.variableDefs[v.v].name = v.name;
      c.variableDefs[v.v].formatIndex = static_cast<std::uint8_t>(v.format);
    }
    DiagramState& s = d().diagram;
    s.paneCount = 3;
    s.panes[1].curves = {0, 4, 5, 6, 0};  // 6 has no name: not exported
    s.panes[2].curves = {0, 5, 7, 0, 0};  // 7 has no records
    s.panes[3].curves = {0, 6, 0, 0, 0};  // nothing to export
  }

  void Record(std::uint16_t v, std::int16_t value, std::uint32_t time) {
    records.push_back(TraceRecord{v, value, time});
  }

  void Store() {
    std::vector<std::uint8_t> bytes(2 * kTracePageBytes, 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const auto b = EncodeTraceRecord(records[i]);
      std::copy(b.begin(), b.end(), bytes.begin() + i * TraceRecord::kBytes);
    }
    XmsStore(d(), bytes.data(), d().traceStore.handle, 0, bytes.size());
    d().traceStore.writePos = 0;
    PrepareDiagramData(d());
  }

  Durnax& d() { return fx.d(); }

  testing::TraceStoreFixture fx;
  std::vector<TraceRecord> records;
};

// Rows end when a curve gives its second value; the time of a row is that of its last value.
TEST_F(AsciiExportTest, EachPaneBecomesATextFileOfRows) {
  Record(4, 10, 1000);
  Record(6, 99, 1010);
  Record(4, 12, 1020);
  Record(5, -3, 1030);  // the first row is complete
  Record(5, 7, 1040);
  Record(5, 8, 1050);  // Torque again: the row of 1040 is written
  Record(4, 20, 12000);
  Record(4, 21, 15000);
  Store();
  fx.ui.feed(TypedName("longname"));
  fx.ui.watchFor("Wrote LONGNA_1.DIA, LONGNA_2.DIA");
  ExportAscii(d());
  // The note says which files were written.
  EXPECT_TRUE(fx.ui.saw("Wrote LONGNA_1.DIA, LONGNA_2.DIA"));
  EXPECT_EQ(d().diagram.exportName, "LONGNAME.DIA");
  EXPECT_EQ(ReadFile(fx.ui.directory() / "LONGNA_1.DIA"),
            "Time [s]\tSpeed [km/h]\tTorque [Nm]\r\n"
            "  0.003\t   6.000\t  -3.000\r\n"
            "  0.004\t   6.000\t   7.000\r\n"
            "  1.100\t  10.000\t   8.000\r\n"
            "  1.400\t  10.500\t   8.000\r\n");
  // A curve without records: the first row collects to the end and is the only one.
  EXPECT_EQ(ReadFile(fx.ui.directory() / "LONGNA_2.DIA"),
            "Time [s]\tTorque [Nm]\tNever [Nm]\r\n"
            "  0.005\t   8.000\t   0.000\r\n");
  EXPECT_FALSE(std::filesystem::exists(fx.ui.directory() / "LONGNA_3.DIA"));
}

// The chosen name is never written itself: an export under a name used before asks
// before it replaces the earlier pane files.
TEST_F(AsciiExportTest, AnEarlierExportIsReplacedOnlyWhenConfirmed) {
  Record(4, 10, 1000);
  Record(5, -3, 1030);
  Store();
  const auto first = fx.ui.directory() / "RUN_1.DIA";
  testing::WriteFile(first, "earlier");
  std::vector<std::string> keys = TypedName("run");
  keys.insert(keys.end(), {"n", "Esc"});
  fx.ui.feed(keys);
  ExportAscii(d());
  EXPECT_EQ(ReadFile(first), "earlier");
  EXPECT_FALSE(std::filesystem::exists(fx.ui.directory() / "RUN_2.DIA"));

  keys = TypedName("run");
  keys.push_back("y");
  fx.ui.feed(keys);
  ExportAscii(d());
  EXPECT_EQ(ReadFile(first).substr(0, 8), "Time [s]");
}

TEST_F(AsciiExportTest, AnEmptyStoreAsksForNothing) {
  Store();
  ExportAscii(d());  // no keys given: a chooser would stop the test
  EXPECT_EQ(d().diagram.exportName, "");
}

}  // namespace
}  // namespace durnax
