/*
 * Checks the converter description the simulator loads. The shipped one must have plausible sizes,
 * names, access levels, formats and texts. A file gaining one bad line must make the loader fail
 * without touching the description passed in. Further tests cover how definition strings split
 * into marker fields and how physical values convert to raw counts and back. ShippedDescription
 * loads the default directory once and is shared by every test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "sim_fixture.h"
#include "tests/harness/file_text.h"
#include "tests/harness/temp_dir.h"

namespace durnax::sim {
namespace {

using testing::ShippedDescription;

TEST(SimDescription, ShippedConverterIsBelievable) {
  const ConverterDescription& d = ShippedDescription();
  EXPECT_GE(d.variables.size(), 40u);
  EXPECT_LE(d.variables.size(), 80u);
  EXPECT_GE(d.parameters.size(), 100u);
  EXPECT_LE(d.parameters.size(), 200u);
  EXPECT_EQ(d.toolVersion, "DURNAX V2.05");
  // The version must fit the communication test's length window (reply index 4..23).
  EXPECT_GE(d.softwareVersion.size(), 3u);
  EXPECT_LE(d.softwareVersion.size(), 22u);

  std::set<int> levels;
  std::set<int> valueTypes;
  bool hasErrCode = false;
  for (const auto& [n, v] : d.variables) {
    EXPECT_FALSE(v.name.empty());
    EXPECT_LE(v.name.size(), 16u);
    EXPECT_TRUE(SignalByName(v.signal)) << v.name << " follows unknown signal " << v.signal;
    hasErrCode |= v.name == "ERR_CODE";
    levels.insert(v.access);
  }
  EXPECT_TRUE(hasErrCode);
  for (const auto& [n, p] : d.parameters) {
    levels.insert(p.access);
    valueTypes.insert(d.formats[p.format].valueType);
    EXPECT_LE(p.minRaw, p.defaultRaw) << p.name;
    EXPECT_LE(p.defaultRaw, p.maxRaw) << p.name;
  }
  // All three access levels 0, 1 and 2 must occur across variables and parameters together.
  EXPECT_EQ(levels, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(valueTypes.count(0) && valueTypes.count(1));
  EXPECT_TRUE(valueTypes.size() > 2) << "some parameter should not be a number";
  EXPECT_TRUE(d.parameters.count(300) && d.parameters.count(600)) << "numbers above 255";
  EXPECT_NE(d.formatText.find(':'), std::string::npos) << "a divisor format";
  // No text may hold CR, LF or ';', the characters DefinitionPayload strips as line breaks and
  // comment lines.
  for (const std::string* text : {&d.formatText, &d.parameterText, &d.variableText, &d.errorText})
    EXPECT_EQ(text->find_first_of("\r\n;"), std::string::npos);
}

TEST(SimDescription, AFileWithABadLineIsRefusedAndTheDescriptionKept) {
  const std::filesystem::path shipped = DefaultDescriptionDirectory();
  const struct {
    const char* file;
    const char* line;
  } cases[] = {{"limits.txt", "12 x 3 4"},
               {"limits.txt", "9999 0 1 0"},
               {"limits.txt", "1 5 2 3"},
               {"signals.txt", "ONLY_A_NAME"}};
  // Each case copies the shipped directory into a fresh temporary one, appends one bad line to one
  // file, and loads into a copy marked KEPT. The load must fail, its error must name the file, and
  // the marker must survive.
  for (const auto& c : cases) {
    durnax::testing::TempDir dir("description");
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
      std::filesystem::copy(entry.path(), dir / entry.path().filename());
    durnax::testing::WriteFile(dir / c.file,
                               durnax::testing::ReadFile(dir / c.file) + "\n" + c.line + "\n");
    ConverterDescription d = ShippedDescription();
    d.softwareVersion = "KEPT";
    std::string error;
    EXPECT_FALSE(LoadConverterDescription(dir.path(), d, error)) << c.line;
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_EQ(d.softwareVersion, "KEPT") << c.line;
  }
}

TEST(SimDescription, DefinitionFieldsFollowTheMarkerRules) {
  // The explicit length 32 keeps the embedded null and the trailing #3. Text before the first
  // marker is dropped, the space in "1 2" disappears while MY NAME keeps its own, and the null
  // byte does not end parsing.
  const auto fields = DefinitionFields(std::string("junk#1 2@MY NAME^km/h!0*0.1&0\0#3", 32));
  const std::vector<std::pair<char, std::string>> want = {
      {'#', "12"},  {'@', "MY NAME"}, {'^', "km/h"}, {'!', "0"},
      {'*', "0.1"}, {'&', "0"},       {'#', "3"}};
  EXPECT_EQ(fields, want);
  EXPECT_EQ(DefinitionPayload("; comment\n#1@A\r\n#2@B\n"), "#1@A#2@B");
}

TEST(SimDescription, PhysicalValuesRoundTripThroughRawCounts) {
  SimFormat tenth{0.1, 0.0, 0, "km/h"};
  // At 0.1 per count, 12.34 gives 123 and -5 gives -50; with third field 0 a huge value clamps at
  // 32767, while with 1 the range is 0..65535.
  EXPECT_EQ(PhysicalToRaw(tenth, 12.34), 123);
  EXPECT_EQ(static_cast<std::int16_t>(PhysicalToRaw(tenth, -5.0)), -50);
  EXPECT_EQ(static_cast<std::int16_t>(PhysicalToRaw(tenth, 1e9)), 32767);
  SimFormat offset{0.5, -80.0, 0, ""};
  // With second field -80, physical 0 maps to raw -80, and 21 survives the round trip exactly.
  EXPECT_EQ(static_cast<std::int16_t>(PhysicalToRaw(offset, 0.0)), -80);
  EXPECT_DOUBLE_EQ(RawToPhysical(offset, PhysicalToRaw(offset, 21.0)), 21.0);
  SimFormat counts{1.0, 0.0, 1, ""};
  EXPECT_EQ(PhysicalToRaw(counts, 65535.0), 65535);
  EXPECT_EQ(PhysicalToRaw(counts, -3.0), 0);
}

}  // namespace
}  // namespace durnax::sim
