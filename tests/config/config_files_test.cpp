#include "config/config_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/config_file_codec.h"
#include "config/instrument_grid.h"
#include "tests/harness/file_size_limit.h"
#include "tests/harness/file_text.h"
#include "tests/harness/floor_fixture.h"

namespace durnax {
namespace {

namespace fs = std::filesystem;
using testing::ConfigFixture;
using testing::ReadFile;
using testing::WriteFile;

// --- file contents built byte by byte from the record layouts --------------------------

const std::string kReal0(6, '\0');
const std::string kReal1("\x81\0\0\0\0\0", 6);
const std::string kReal100("\x87\0\0\0\0\x48", 6);
const std::string kReal400("\x89\0\0\0\0\x48", 6);

std::string Text(const std::string& s, int capacity) {
  return std::string(1, static_cast<char>(s.size())) + s +
         std::string(static_cast<std::size_t>(capacity) - s.size(), '\0');
}

std::string VariableRecord(const std::string& name, int format, int access, int a, int d, int b,
                           int fast, const std::string& min, const std::string& max,
                           const std::string& step) {
  std::string r = Text(name, 16);
  for (int byte : {format, access, 0, a, d, b, fast}) r += static_cast<char>(byte);
  return r + min + max + step;
}
const std::string kVariableTemplate =
    VariableRecord("", 0, 0, 0, 0, 0, 0, kReal0, kReal400, kReal100);

std::string ParameterRecord(int value, const std::string& name, int format, int access) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)} +
         Text(name, 16) + static_cast<char>(format) + static_cast<char>(access);
}

std::string FormatRecord(const std::string& factor, const std::string& offset,
                         const std::string& max, const std::string& step, int type, int decimals,
                         const std::string& unit) {
  return factor + offset + max + step +
         std::string{static_cast<char>(type & 0xFF), static_cast<char>((type >> 8) & 0xFF),
                     static_cast<char>(decimals & 0xFF),
                     static_cast<char>((decimals >> 8) & 0xFF)} +
         Text(unit, 8);
}

std::string Repeat(const std::string& record, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += record;
  return out;
}

struct ProjectFiles {
  std::string cfv, cfp, cff, err, dat;
};

// A small converter: variables 1 "Speed" (bar and value box, fast) and 2 "ERR_CODE";
// parameter 1 "MaxSpeed" = 0x1234; format 3 in km/h, unsigned, 2 decimals; two error texts.
ProjectFiles HandMadeProject() {
  ProjectFiles p;
  p.cfv = VariableRecord("Speed", 3, 1, 1, 1, 0, 1, kReal0, kReal100, kReal400) +
          VariableRecord("ERR_CODE", 0, 1, 0, 0, 1, 0, kReal0, kReal400, kReal100) +
          Repeat(kVariableTemplate, 221);
  p.cfp = ParameterRecord(0x1234, "MaxSpeed", 3, 1) + Repeat(ParameterRecord(0, "", 1, 0), 599);
  const std::string formatTemplate = FormatRecord(kReal1, kReal0, kReal400, kReal100, 0, 1, "");
  p.cff = Repeat(formatTemplate, 3) +
          FormatRecord(kReal1, kReal100, kReal100, kReal400, 1, 2, "km/h") +
          Repeat(formatTemplate, 77);
  p.err = Text("OK", 16) + Text("Overcurrent", 16);
  for (int n = 2; n < 256; ++n) p.err += Text(std::to_string(n), 16);
  p.dat = "V12.34";
  return p;
}

void WriteProject(const fs::path& dir, const std::string& base, const ProjectFiles& p) {
  WriteFile(dir / (base + ".CFV"), p.cfv);
  WriteFile(dir / (base + ".CFP"), p.cfp);
  WriteFile(dir / (base + ".CFF"), p.cff);
  WriteFile(dir / (base + ".ERR"), p.err);
  WriteFile(dir / (base + ".DAT"), p.dat);
}

// --- the hand-made files load into the expected tables; our writer reproduces them -----

TEST(ConfigurationFiles, HandMadeFilesLoadAndAreWrittenBackByteForByte) {
  ConfigFixture f;
  ConfigContext& d = f.d();
  const ProjectFiles p = HandMadeProject();
  ASSERT_EQ(p.cfv.size(), 223u * 42);
  ASSERT_EQ(p.cfp.size(), 600u * 21);
  ASSERT_EQ(p.cff.size(), 81u * 37);
  ASSERT_EQ(p.err.size(), 256u * 17);
  WriteProject(f.directory(), "DEFAULT", p);

  ASSERT_TRUE(LoadConfiguration(d));
  const Configuration& c = d.config;
  const VariableDef& speed = c.variableDefs[1];
  EXPECT_EQ(speed.name, "Speed");
  EXPECT_EQ(speed.formatIndex, 3);
  EXPECT_EQ(speed.accessLevel, 1);
  EXPECT_EQ(speed.instrA + speed.instrD * 2 + speed.instrB * 4 + speed.sendFast * 8, 1 + 2 + 8);
  EXPECT_EQ(speed.scaleMax.toDouble(), 100.0);
  EXPECT_EQ(speed.scaleStep.toDouble(), 400.0);
  EXPECT_EQ(c.variableDefs[2].instrB, 1);
  EXPECT_EQ(c.variableDefs[3].name, "");
  EXPECT_EQ(c.variableOrder, (std::vector<std::uint8_t>{2, 1}));  // "ERR_CODE" < "SPEED"
  EXPECT_EQ(c.errorCodeVariable, 2);

  EXPECT_EQ(c.parameterDefs[1].value, 0x1234);
  EXPECT_EQ(c.parameterDefs[1].name, "MaxSpeed");
  EXPECT_EQ(c.parameterDefs[1].formatIndex, 3);
  EXPECT_EQ(c.parameterDefs[1].accessLevel, 1);
  EXPECT_EQ(c.parameterDefs[600].formatIndex, 1);

  const FormatDef& kmh = c.formatDefs[3];
  EXPECT_EQ(kmh.offset.toDouble(), 100.0);
  EXPECT_EQ(kmh.defaultStep.toDouble(), 400.0);
  EXPECT_EQ(kmh.valueType, 1);
  EXPECT_EQ(kmh.decimals, 2);
  EXPECT_EQ(kmh.unit, "km/h");

  EXPECT_EQ(c.errorTexts[0], "OK");
  EXPECT_EQ(c.errorTexts[1], "Overcurrent");
  EXPECT_EQ(c.errorTexts[255], "255");
  EXPECT_EQ(c.configName, "V12.34");

  // Written back under another project name: the same bytes.
  d.config.projectName = "TRUCK";
  ASSERT_TRUE(SaveConfiguration(d));
  const fs::path dir = f.directory();
  EXPECT_EQ(ReadFile(dir / "TRUCK.CFV"), p.cfv);
  EXPECT_EQ(ReadFile(dir / "TRUCK.CFP"), p.cfp);
  EXPECT_EQ(ReadFile(dir / "TRUCK.CFF"), p.cff);
  EXPECT_EQ(ReadFile(dir / "TRUCK.ERR"), p.err);
  EXPECT_EQ(ReadFile(dir / "TRUCK.DAT"), "V12.34");  // no line end
}

TEST(ConfigurationFiles, NoFilesLeaveTheStartUpTables) {
  ConfigFixture f;
  f.machine().files = DosFiles(f.directory(), {});  // no shipped error texts either
  ConfigContext& d = f.d();
  const auto before = f.machine().video.memory;
  EXPECT_TRUE(LoadConfiguration(d));
  EXPECT_EQ(f.machine().video.memory, before);  // no box without a variable file
  EXPECT_EQ(d.config.configName, "NoConfig");
  EXPECT_EQ(d.config.errorTexts[0], "");
  EXPECT_EQ(d.config.errorTexts[17], "17");
  EXPECT_EQ(d.config.variableDefs[1].scaleMax.toDouble(), 400.0);
  EXPECT_EQ(d.config.parameterDefs[1].formatIndex, 1);
  EXPECT_EQ(d.config.formatDefs[0].decimals, 1);
  EXPECT_EQ(d.config.errorCodeVariable, 0);
}

TEST(ConfigurationFiles, NamesAreFoundWhateverTheirCase) {
  ConfigFixture f;
  WriteProject(f.directory(), "truck", HandMadeProject());
  f.d().config.projectName = "TRUCK";
  ASSERT_TRUE(LoadConfiguration(f.d()));
  EXPECT_EQ(f.d().config.variableDefs[1].name, "Speed");
  EXPECT_EQ(f.d().config.configName, "V12.34");
  // A save replaces the files under the names they already have.
  ASSERT_TRUE(SaveConfiguration(f.d()));
  EXPECT_TRUE(fs::exists(f.directory() / "truck.CFV"));
  EXPECT_FALSE(fs::exists(f.directory() / "TRUCK.CFV"));
}

// --- error texts: the project's own, else the shipped defaults ---------------------------

TEST(ConfigurationFiles, ShippedDefaultErrorTextsAreReadWithoutAProjectFile) {
  const fs::path shipped = fs::path(DURNAX_GENERATED_DATA_DIR) / "ERR_DEF.DAT";
  ASSERT_EQ(fs::file_size(shipped), 256u * 17);
  ConfigFixture f;
  f.machine().files = DosFiles(f.directory(), {DURNAX_GENERATED_DATA_DIR});
  ConfigContext& d = f.d();
  d.config.errorCodeVariable = 5;
  ASSERT_TRUE(LoadConfiguration(d));
  EXPECT_EQ(d.config.errorTexts[0], "OK");
  EXPECT_EQ(d.config.errorTexts[1], "Overcurrent");
  EXPECT_EQ(d.config.errorTexts[26], "26");  // numbers without a text keep their number
  EXPECT_EQ(d.config.errorCodeVariable, 0);  // "OK" is no number

  // The project's own file wins over the defaults.
  WriteFile(f.directory() / "DEFAULT.ERR", Text("7", 16) + Text("Own text", 16));
  ASSERT_TRUE(LoadConfiguration(d));
  EXPECT_EQ(d.config.errorTexts[1], "Own text");
  EXPECT_EQ(d.config.errorTexts[2], "Overvoltage");  // not in the short file: unchanged
}

TEST(ConfigurationFiles, ErrorCodeVariableFromTextZeroOrTheErrCodeVariable) {
  struct Case {
    std::string text0;
    int errCodeNumber;  // 0: no variable called so
    int expected;
  };
  for (const Case& k : {Case{"12", 0, 12}, Case{"OK", 0, 0}, Case{"12x", 0, 0}, Case{"-3", 0, 0},
                        Case{"300", 0, 0}, Case{"12", 7, 7}, Case{"", 223, 223}}) {
    SCOPED_TRACE(k.text0 + " / " + std::to_string(k.errCodeNumber));
    auto owner = std::make_unique<Configuration>();
    Configuration& c = *owner;
    InitConfiguration(c);
    if (k.errCodeNumber) c.variableDefs[k.errCodeNumber].name = "Err_Code";
    ReadErrorFile(c, Text(k.text0, 16));
    EXPECT_EQ(c.errorCodeVariable, k.expected);
  }
}

// --- files of the wrong size are read as far as they go ---------------------------------

TEST(ConfigurationFiles, ShortAndOversizedFilesAreReadAsFarAsTheyGo) {
  auto owner = std::make_unique<Configuration>();
  Configuration& c = *owner;
  InitConfiguration(c);
  c.parameterDefs[3].name = "Kept";
  c.errorTexts[3] = "Kept";
  c.formatDefs[5].unit = "Kept";

  // Two parameters and half a record.
  ReadParameterFile(
      c, ParameterRecord(1, "P1", 2, 0) + ParameterRecord(2, "P2", 2, 0) + std::string(10, 'x'));
  EXPECT_EQ(c.parameterDefs[2].name, "P2");
  EXPECT_EQ(c.parameterDefs[3].name, "Kept");

  // 602 parameters and 83 formats: the records beyond the table are not read.
  std::string many = Repeat(ParameterRecord(0, "", 1, 0), 599);
  for (const char* name : {"Six", "Seven", "Eight"}) many += ParameterRecord(0, name, 1, 0);
  ReadParameterFile(c, many);
  EXPECT_EQ(c.parameterDefs[600].name, "Six");
  EXPECT_EQ(c.parameterDefs[0].name, "");
  const std::string format = FormatRecord(kReal1, kReal0, kReal400, kReal100, 0, 1, "");
  ReadFormatFile(c, Repeat(format, 80) +
                        FormatRecord(kReal1, kReal0, kReal400, kReal100, 0, 1, "eighty") +
                        Repeat(FormatRecord(kReal1, kReal0, kReal400, kReal100, 0, 1, "x"), 2));
  EXPECT_EQ(c.formatDefs[80].unit, "eighty");
  EXPECT_EQ(c.formatDefs[5].unit, "");

  // Three error texts: the rest stay.
  ReadErrorFile(c, Text("OK", 16) + Text("E1", 16) + Text("E2", 16) +
                       "\x05"
                       "ab");
  EXPECT_EQ(c.errorTexts[2], "E2");
  EXPECT_EQ(c.errorTexts[3], "Kept");

  // 225 variables: the two beyond the table are dropped, entry 0 stays the spare record.
  std::string variables;
  for (int i = 1; i <= 225; ++i) {
    variables += VariableRecord(std::string("V").append(std::to_string(i)), 0, 1, 0, 0, 0, 0,
                                kReal0, kReal400, kReal100);
  }
  ReadVariableFile(c, variables);
  EXPECT_EQ(c.variableDefs[223].name, "V223");
  EXPECT_EQ(c.variableDefs[0].name, "");
  EXPECT_EQ(c.variableOrder.size(), 223u);

  // The configuration name: the first line, at most 24 characters.
  ReadConfigNameFile(c, "V1.0\r\nsecond line");
  EXPECT_EQ(c.configName, "V1.0");
  ReadConfigNameFile(c, std::string(30, 'A'));
  EXPECT_EQ(c.configName, std::string(24, 'A'));
}

// --- instrument flags are limited to the display screen's grid --------------------------

struct FlagsRow {
  int a, d, b;
};

// Runs the flags of consecutive variables through the grid limit; returns what stays.
std::vector<FlagsRow> Limited(const std::vector<FlagsRow>& rows) {
  InstrumentCounts counts;
  std::vector<FlagsRow> out;
  for (const FlagsRow& r : rows) {
    VariableDef v;
    v.instrA = static_cast<std::uint8_t>(r.a);
    v.instrD = static_cast<std::uint8_t>(r.d);
    v.instrB = static_cast<std::uint8_t>(r.b);
    LimitInstrumentFlags(v, counts);
    out.push_back({v.instrA, v.instrD, v.instrB});
  }
  return out;
}

std::vector<FlagsRow> Times(FlagsRow row, int n) {
  return std::vector<FlagsRow>(n, row);
}

std::vector<FlagsRow> Then(std::vector<FlagsRow> a, const std::vector<FlagsRow>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(InstrumentLimits, FlagsBeyondTheGridAreClearedInOrder) {
  using instrument_grid::kCells;
  struct Case {
    const char* what;
    std::vector<FlagsRow> in;
    FlagsRow lastKept;  // what the last variable keeps
    int bars, boxes;    // what all the kept flags take
  };
  const Case cases[] = {
      {"seventeenth bar", Times({1, 0, 0}, 17), {0, 0, 0}, 16, 0},
      {"16 bars leave 22 boxes",
       Then(Times({1, 0, 0}, 16), Times({0, 1, 0}, 23)),
       {0, 0, 0},
       16,
       22},
      {"value box stays, bits box goes",
       Then(Times({1, 0, 0}, 16), Then(Times({0, 1, 0}, 21), {{0, 1, 1}})),
       {0, 1, 0},
       16,
       22},
      {"one variable with all three", {{1, 1, 1}}, {1, 1, 1}, 1, 2},
      // Boxes already fill the grid: a bar would need four more cells.
      {"bar after 83 boxes", Then(Times({0, 1, 0}, 83), {{1, 0, 0}}), {0, 0, 0}, 0, 83},
      {"bar after 82 boxes", Then(Times({0, 1, 0}, 82), {{1, 0, 0}}), {1, 0, 0}, 1, 82},
      {"86 boxes fill the grid", Times({0, 0, 1}, 87), {0, 0, 0}, 0, kCells - 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const auto out = Limited(k.in);
    EXPECT_EQ(out.back().a, k.lastKept.a);
    EXPECT_EQ(out.back().d, k.lastKept.d);
    EXPECT_EQ(out.back().b, k.lastKept.b);
    int bars = 0, boxes = 0;
    for (const FlagsRow& r : out) {
      bars += r.a;
      boxes += r.d + r.b;
    }
    EXPECT_EQ(bars, k.bars);
    EXPECT_EQ(boxes, k.boxes);
    EXPECT_LE(4 * bars + boxes + 2, kCells);
  }
}

TEST(InstrumentLimits, SavedVariablesReadBackExceptFlagsBeyondTheGrid) {
  auto owner = std::make_unique<Configuration>();
  Configuration& c = *owner;
  InitConfiguration(c);
  for (int i = 1; i <= 223; ++i) {
    VariableDef& v = c.variableDefs[i];
    v.name = "Var" + std::to_string(i);
    v.formatIndex = static_cast<std::uint8_t>(i % 81);
    v.accessLevel = static_cast<std::uint8_t>(i % 3);
    v.instrA = 1;
    v.sendFast = static_cast<std::uint8_t>(i % 2);
    v.scaleMin = Real6::FromDouble(-i);
    v.scaleMax = Real6::FromDouble(i * 3.5);
  }
  const std::string bytes = VariableFileBytes(c);
  auto backOwner = std::make_unique<Configuration>();
  Configuration& back = *backOwner;
  InitConfiguration(back);
  ReadVariableFile(back, bytes);
  for (int i = 1; i <= 223; ++i) {
    VariableDef expected = c.variableDefs[i];
    expected.instrA = i <= 16 ? 1 : 0;  // the first sixteen in order of number keep the bar
    EXPECT_EQ(EncodeVariableDef(back.variableDefs[i]), EncodeVariableDef(expected)) << i;
  }
}

// --- failures keep the program running and the previous files whole ---------------------

// A save that fails part of the way leaves the five files of the previous save.
void ExpectOldProject(const fs::path& dir, const ProjectFiles& old) {
  EXPECT_TRUE(ReadFile(dir / "DEFAULT.CFV") == old.cfv);
  EXPECT_TRUE(ReadFile(dir / "DEFAULT.CFF") == old.cff);
  EXPECT_TRUE(ReadFile(dir / "DEFAULT.ERR") == old.err);
  EXPECT_EQ(ReadFile(dir / "DEFAULT.DAT"), old.dat);
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_NE(entry.path().extension(), ".TMP") << entry.path();
  }
}

TEST(ConfigurationFiles, ASaveIsWholeOrNotAtAll) {
  ConfigFixture f;
  ConfigContext& d = f.d();
  const fs::path dir = f.directory();
  const ProjectFiles old = HandMadeProject();
  WriteProject(dir, "DEFAULT", old);
  d.config.variableDefs[1].name = "Changed";
  d.config.formatDefs[3].unit = "Changed";
  d.config.configName = "V99";

  {
    // The disk fills up at the parameter file (12600 bytes), after the variable file (9366).
    testing::FileSizeLimit limit(10000);
    EXPECT_THROW(SaveConfiguration(d), ProgramHalt);  // the warning waits for a key
  }
  EXPECT_TRUE(f.screenHas("Cannot write DEFAULT.CFP: File too large"));
  EXPECT_TRUE(ReadFile(dir / "DEFAULT.CFP") == old.cfp);
  ExpectOldProject(dir, old);

  // The parameter file cannot be replaced: a directory stands in its place.
  fs::remove(dir / "DEFAULT.CFP");
  fs::create_directory(dir / "DEFAULT.CFP");
  f.feed({"Enter"});
  EXPECT_FALSE(SaveConfiguration(d));
  EXPECT_TRUE(fs::is_directory(dir / "DEFAULT.CFP"));
  ExpectOldProject(dir, old);
  EXPECT_EQ(d.config.formatDefs[3].unit, "Changed");  // the tables stay as they were
}

TEST(ConfigurationFiles, TheWarningNamesTheFileAndTheReason) {
  ConfigFixture f;
  fs::create_directory(f.directory() / "DEFAULT.CFV");
  // No key comes: the warning stays on the screen.
  EXPECT_THROW(SaveConfiguration(f.d()), ProgramHalt);
  EXPECT_TRUE(f.screenHas("Warning"));
  EXPECT_TRUE(f.screenHas("Cannot write DEFAULT.CFV: Is a directory"));
  EXPECT_FALSE(f.screenHas("/"));  // no host path
}

TEST(ConfigurationFiles, ASaveIntoAReadOnlyDirectoryKeepsEveryFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "the super-user writes into read-only directories";
  ConfigFixture f;
  const fs::path dir = f.directory();
  const ProjectFiles old = HandMadeProject();
  WriteProject(dir, "DEFAULT", old);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  f.d().config.configName = "V99";
  f.feed({"Enter"});
  const bool saved = SaveConfiguration(f.d());
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadFile(dir / "DEFAULT.CFV"), old.cfv);
  EXPECT_EQ(ReadFile(dir / "DEFAULT.DAT"), old.dat);
}

// What stands in a project file's place and cannot be read as one.
enum class StandIn { ReadError, Fifo, Device };

void PutStandIn(const fs::path& path, StandIn standIn) {
  fs::remove(path);
  switch (standIn) {
    case StandIn::ReadError:  // opens, but reading fails with an input/output error
      fs::create_symlink("/proc/self/mem", path);
      break;
    case StandIn::Fifo:  // opening it for reading would wait for a writer
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case StandIn::Device:  // would never end
      fs::create_symlink("/dev/zero", path);
      break;
  }
}

TEST(ConfigurationFiles, AFileThatCannotBeReadLeavesItsTableAndTheOthersAreRead) {
  struct Case {
    const char* extension;
    StandIn standIn;
    const char* warning;
  };
  const Case cases[] = {
      {"CFP", StandIn::ReadError, "Cannot read DEFAULT.CFP: Input/output error"},
      {"CFV", StandIn::Fifo, "Cannot read DEFAULT.CFV: not a regular file"},
      {"CFF", StandIn::Device, "Cannot read DEFAULT.CFF: not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    ConfigFixture f;
    ConfigContext& d = f.d();
    WriteProject(f.directory(), "DEFAULT", HandMadeProject());
    PutStandIn(f.directory() / (std::string("DEFAULT.") + c.extension), c.standIn);
    d.config.variableDefs[1].name = "Before";
    d.config.parameterDefs[1].name = "Before";
    d.config.formatDefs[3].unit = "Before";
    const std::string& failed = c.standIn == StandIn::ReadError ? d.config.parameterDefs[1].name
                                : c.standIn == StandIn::Fifo    ? d.config.variableDefs[1].name
                                                                : d.config.formatDefs[3].unit;

    f.feed({"Enter"});
    EXPECT_FALSE(LoadConfiguration(d));
    EXPECT_EQ(failed, "Before");
    for (const std::string* other :
         {&d.config.variableDefs[1].name, &d.config.parameterDefs[1].name,
          &d.config.formatDefs[3].unit}) {
      if (other != &failed) {
        EXPECT_NE(*other, "Before");
      }
    }
    EXPECT_EQ(d.config.errorTexts[1], "Overcurrent");
    EXPECT_EQ(d.config.configName, "V12.34");

    // Without a key the warning stays on the screen.
    EXPECT_THROW(LoadConfiguration(d), ProgramHalt);
    EXPECT_TRUE(f.screenHas(c.warning));
    EXPECT_TRUE(f.screenHas("Reading Config-Files"));  // the box of the load stays beneath
  }
}

}  // namespace
}  // namespace durnax
