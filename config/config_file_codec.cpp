/*
 * Turns the configuration's tables into the bytes of their files and back again. The writers emit
 * fixed-size records in table order, with no header. The readers take only whole records, up to
 * the size of the table, and leave later entries untouched. Reading the variables also trims their
 * instrument flags to what the display grid holds, counted in record order, and then sorts them.
 * Reading the error texts also chooses the error code variable. No file is opened here: callers
 * pass in the contents and receive them back.
 */
#include "config/config_file_codec.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "config/instrument_grid.h"
#include "platform/pc/dos_files.h"
#include "platform/real6/decimal_text.h"
#include "ui/conversions.h"

namespace durnax {

namespace {

// One byte of each error record holds the length, which leaves 16 characters.
constexpr int kErrorTextChars = kErrorRecordBytes - 1;
// The highest index of variableDefs; the variable file fills entries 1 up to this.
constexpr int kLastVariable = Configuration::kVariables - 1;
constexpr std::string_view kErrorCodeName = "ERR_CODE";

template <std::size_t N>
void Append(std::string& out, const std::array<std::uint8_t, N>& record) {
  out.append(reinterpret_cast<const char*>(record.data()), N);
}

// There is no bounds check here, so callers keep index below WholeRecords of the same bytes.
const std::uint8_t* RecordAt(std::string_view bytes, std::size_t index, std::size_t size) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data()) + index * size;
}

// Integer division drops a trailing part of a record: 100 bytes of 17-byte records give 5.
std::size_t WholeRecords(std::string_view bytes, int size) {
  return bytes.size() / static_cast<std::size_t>(size);
}

// A decimal integer with an optional sign, as the whole text; nothing else counts.
std::optional<long> WholeNumber(std::string_view text) {
  long value = 0;
  if (!ParseDecimalInteger(text, value)) return std::nullopt;
  return value;
}

}  // namespace

std::string VariableFileBytes(const Configuration& c) {
  std::string out;
  out.reserve(kVariableFileRecords * VariableDef::kBytes);
  // Variables and parameters start at index 1, so entry 0 is never written; formats start at index
  // 0.
  for (int i = 1; i <= kVariableFileRecords; ++i) Append(out, EncodeVariableDef(c.variableDefs[i]));
  return out;
}

std::string ParameterFileBytes(const Configuration& c) {
  std::string out;
  out.reserve(kParameterFileRecords * ParameterDef::kBytes);
  for (int i = 1; i <= kParameterFileRecords; ++i) {
    Append(out, EncodeParameterDef(c.parameterDefs[i]));
  }
  return out;
}

std::string FormatFileBytes(const Configuration& c) {
  std::string out;
  out.reserve(kFormatFileRecords * FormatDef::kBytes);
  for (int i = 0; i < kFormatFileRecords; ++i) Append(out, EncodeFormatDef(c.formatDefs[i]));
  return out;
}

std::string ErrorFileBytes(const Configuration& c) {
  std::string out;
  out.reserve(kErrorFileRecords * kErrorRecordBytes);
  for (const std::string& text : c.errorTexts) {
    // Longer texts are cut to 16 characters and shorter ones are padded with zero bytes, so each
    // record is exactly 17 bytes: "OVERTEMP" becomes the length 8, the eight letters, then eight
    // zeros.
    const std::size_t n = std::min<std::size_t>(text.size(), kErrorTextChars);
    out += static_cast<char>(n);
    out.append(text, 0, n);
    out.append(kErrorTextChars - n, '\0');
  }
  return out;
}

std::string ConfigNameFileBytes(const Configuration& c) {
  // The name is written as it stands, with no line end added.
  return c.configName;
}

void LimitInstrumentFlags(VariableDef& v, InstrumentCounts& counts) {
  using instrument_grid::BarFits;
  using instrument_grid::BoxFits;
  // The flags are tried in the order bar, value box, bits box against the counts so far. A flag
  // that does not fit is cleared and not counted, so a later flag may still fit.
  if (v.instrA) {
    if (BarFits(counts.bars, counts.boxes)) {
      ++counts.bars;
    } else {
      v.instrA = 0;
    }
  }
  for (std::uint8_t* flag : {&v.instrD, &v.instrB}) {
    if (!*flag) continue;
    if (BoxFits(counts.bars, counts.boxes)) {
      ++counts.boxes;
    } else {
      *flag = 0;
    }
  }
}

void ReadVariableFile(Configuration& c, std::string_view bytes) {
  const std::size_t records =
      std::min<std::size_t>(WholeRecords(bytes, VariableDef::kBytes), kLastVariable);
  InstrumentCounts counts;
  for (std::size_t r = 0; r < records; ++r) {
    VariableDef v = DecodeVariableDef(RecordAt(bytes, r, VariableDef::kBytes));
    // Counting runs in file order before the sort, so earlier records claim grid space ahead of
    // later ones.
    LimitInstrumentFlags(v, counts);
    c.variableDefs[r + 1] = std::move(v);
  }
  SortVariables(c);
}

void ReadParameterFile(Configuration& c, std::string_view bytes) {
  const std::size_t records =
      std::min<std::size_t>(WholeRecords(bytes, ParameterDef::kBytes), kParameterFileRecords);
  for (std::size_t r = 0; r < records; ++r) {
    c.parameterDefs[r + 1] = DecodeParameterDef(RecordAt(bytes, r, ParameterDef::kBytes));
  }
}

void ReadFormatFile(Configuration& c, std::string_view bytes) {
  const std::size_t records =
      std::min<std::size_t>(WholeRecords(bytes, FormatDef::kBytes), kFormatFileRecords);
  for (std::size_t r = 0; r < records; ++r) {
    c.formatDefs[r] = DecodeFormatDef(RecordAt(bytes, r, FormatDef::kBytes));
  }
}

void ReadErrorFile(Configuration& c, std::string_view bytes) {
  const std::size_t records =
      std::min<std::size_t>(WholeRecords(bytes, kErrorRecordBytes), kErrorFileRecords);
  for (std::size_t r = 0; r < records; ++r) {
    const std::uint8_t* p = RecordAt(bytes, r, kErrorRecordBytes);
    // A length byte above 16 is capped, so the text never reads past its own record.
    const std::size_t n = std::min<std::size_t>(p[0], kErrorTextChars);
    c.errorTexts[r].assign(reinterpret_cast<const char*>(p + 1), n);
  }
  // Text 0 may name the error code variable by number; a variable called "ERR_CODE" wins.
  // The number indexes the value tables, so only a variable number is taken.
  const std::optional<long> number = WholeNumber(c.errorTexts[0]);
  // Text 0 "12" gives variable 12, while "-1", "300" or "12a" give 0.
  c.errorCodeVariable =
      number && *number >= 0 && *number <= kLastVariable ? static_cast<std::int16_t>(*number) : 0;
  // Every variable is scanned, entry 0 included, and each match overwrites the last, so the
  // highest-numbered "ERR_CODE" is kept.
  for (int i = 0; i <= kLastVariable; ++i) {
    if (UpperText(c.variableDefs[i].name) == kErrorCodeName) {
      c.errorCodeVariable = static_cast<std::int16_t>(i);
    }
  }
}

void ReadConfigNameFile(Configuration& c, std::string_view bytes) {
  const std::vector<std::string> lines = SplitTextLines(bytes);
  // An empty file gives an empty name; only the first line counts.
  std::string name = lines.empty() ? std::string() : lines.front();
  if (name.size() > kConfigNameChars) name.resize(kConfigNameChars);
  c.configName = std::move(name);
  // Reading the name file clears configIncomplete, even when the name is empty.
  c.configIncomplete = false;
}

}  // namespace durnax
