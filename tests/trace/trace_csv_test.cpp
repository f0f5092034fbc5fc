/*
 * Checks that TraceCsvText turns trace records into CSV text. The text has a time column, then one
 * column per variable in the order the variables first appear, holding physical values under
 * quoted headers, with an optional time window. It also checks how TraceCsvSummary and CsvField
 * format their results.
 */
#include "trace/trace_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace durnax {
namespace {

// Variables 1 and 2 signed in tenths, 3 unsigned in hundredths with an offset, 4 a format
// that is no number; the names need quoting and a code page 437 degree sign.
Configuration SmallConfiguration() {
  Configuration c;
  InitConfiguration(c);
  c.formatDefs[1].factor = Real6::FromDouble(0.1);
  c.formatDefs[1].decimals = 0;
  c.formatDefs[1].unit =
      "\xF8"
      "C";
  c.formatDefs[2].factor = Real6::FromDouble(0.01);
  c.formatDefs[2].offset = 100;
  c.formatDefs[2].valueType = 1;
  c.formatDefs[2].decimals = 2;
  c.formatDefs[2].unit = "V";
  c.formatDefs[3].valueType = 2;
  c.formatDefs[3].unit = "hex";
  c.variableDefs[1].name = "T_MOTOR";
  c.variableDefs[1].formatIndex = 1;
  c.variableDefs[2].name = "Speed, \"fwd\"";
  c.variableDefs[2].formatIndex = 1;
  c.variableDefs[3].name = "U_BAT";
  c.variableDefs[3].formatIndex = 2;
  c.variableDefs[4].name = "STATE";
  c.variableDefs[4].formatIndex = 3;
  return c;
}

// Times count ticks of 0.1 ms from the first record, so 6000 - 5000 = 1000 ticks prints 0.1000. A
// variable that already has a cell in the current row starts a new row at the same time. U_BAT's
// raw -1, read as 65535, less offset 100, times 0.01 gives 654.35. The last time lies 10000 ticks
// before the first modulo 2^32 and prints -1.0000.
TEST(TraceCsv, RowsPerSampleTimeWithEmptyCellsQuotedNamesAndPhysicalValues) {
  const Configuration c = SmallConfiguration();
  const std::vector<TraceRecord> records = {
      {3, -1, 5000},  // unsigned 65535
      {1, 255, 5000},
      {0, 7, 5000},  // an empty record is skipped
      {2, -12, 6000},
      {4, 0x1234, 6000},
      {2, 3, 6000},                            // variable 2 again at the same time
      {1, 0, 4294967295u - 10000 + 5000 + 1},  // a time before the first: negative
  };
  const TraceCsv csv = TraceCsvText(c, records);
  EXPECT_EQ(csv.text,
            "Time [s],U_BAT [V],T_MOTOR [\xC2\xB0"
            "C],\"Speed, \"\"fwd\"\" [\xC2\xB0"
            "C]\","
            "STATE [hex]\r\n"
            "0.0000,654.35,25.5,,\r\n"
            "0.1000,,,-1.2,4660\r\n"
            "0.1000,,,0.3,\r\n"
            "-1.0000,,0.0,,\r\n");
  EXPECT_EQ(TraceCsvSummary(csv), "4 rows of 4 variables");
}

TEST(TraceCsv, AWindowKeepsTheRecordsWithinItAndTheTimesOfTheWholeRecording) {
  const Configuration c = SmallConfiguration();
  std::vector<TraceRecord> records;
  for (std::uint32_t i = 0; i < 10; ++i)
    records.push_back({static_cast<std::uint16_t>(i < 5 ? 1 : 3), 10, 1000 + i * 1000});
  // The window bounds count ticks from the first record of the whole recording. The records at
  // 3000, 4000 and 5000 lie 2000 to 4000 after 1000 and print 0.2 to 0.4. The U_BAT records fall
  // outside, so they get no column.
  const TraceCsv csv = TraceCsvText(c, records, TraceWindow{true, 2000, 4000});
  EXPECT_EQ(csv.text,
            "Time [s],T_MOTOR [\xC2\xB0"
            "C]\r\n0.2000,1.0\r\n0.3000,1.0\r\n0.4000,1.0\r\n");
  EXPECT_EQ(TraceCsvText(c, {}).text, "Time [s]\r\n");
  EXPECT_EQ(TraceCsvText(c, {}).rows, 0);
  EXPECT_EQ(TraceCsvSummary(TraceCsv{"", 1, 1}), "1 row of 1 variable");
}

// A field is quoted for a comma, a double quote or a line break, and inner quotes are doubled.
TEST(TraceCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  EXPECT_EQ(CsvField("plain [V]"), "plain [V]");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
}

}  // namespace
}  // namespace durnax
