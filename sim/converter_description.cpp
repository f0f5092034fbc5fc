/*
 * Reads the seven description files of a simulated converter into a ConverterDescription, and
 * converts between raw counts and physical values. Formats, variables and parameters are reduced
 * to a payload without comment lines and line ends, split into marker-tagged fields by
 * DefinitionFields, and walked so that each '#' field picks the entry the following fields fill.
 * Error texts are scanned character by character instead. The line-based .txt files are read after
 * the definitions, because limits.txt must name defined parameters and signals.txt attaches to
 * variables by name.
 */
#include "sim/converter_description.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/pc/data_directories.h"
#include "platform/real6/number_text.h"

namespace durnax::sim {
namespace {

// Characters that start a new field; every other character belongs to the text of the current
// field.
constexpr std::string_view kMarkers = "#@^$![*:&";

bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    // Drops the carriage return of CRLF line ends, so such files parse like LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  // Example: "  ab \t" gives b = 2 and a last non-blank at 3, so substr(2, 2) is "ab".
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Walks a definition payload for one table; `store` gets (number, marker, text).
template <class Store>
void WalkDefinitions(const std::string& payload, Store store) {
  // Fields before the first '#' go to number 0, and so do those after an unparsable number;
  // formats accept 0, while variables and parameters reject it because their range starts at 1.
  int number = 0;
  for (const auto& [marker, text] : DefinitionFields(payload)) {
    if (marker == '#') {
      if (!ParseDecimalInteger(text, number)) number = 0;
      continue;
    }
    store(number, marker, text);
  }
}

// formats.def: unit, value type, factor (or divisor) and offset of formats 0..80.
void LoadFormats(ConverterDescription& d) {
  WalkDefinitions(d.formatText, [&](int n, char m, const std::string& t) {
    // Only 81 format slots exist, so other numbers are ignored.
    if (n < 0 || n > 80) return;
    SimFormat& f = d.formats[static_cast<std::size_t>(n)];
    double v = 0;
    switch (m) {
      case '^':
        f.unit = t.substr(0, 8);
        break;
      case '!':
        if (!ParseDecimalInteger(t, f.valueType)) f.valueType = 0;
        break;
      case '*':
        f.factor = ParseDecimalNumber(t, v) ? v : 1.0;
        break;
      case ':':
        // A divisor is stored as its reciprocal: ":10" gives factor 0.1; a zero or unparsable
        // divisor gives 1.
        f.factor = ParseDecimalNumber(t, v) && v != 0.0 ? 1.0 / v : 1.0;
        break;
      case '&':
        f.offset = ParseDecimalNumber(t, v) ? v : 0.0;
        break;
      default:
        break;
    }
  });
}

// variables.def and parameters.def: name, format and access level of each entry.
template <class Table>
void LoadEntries(const std::string& text, Table& table, int maxNumber) {
  WalkDefinitions(text, [&](int n, char m, const std::string& t) {
    if (n < 1 || n > maxNumber) return;
    // The map entry is created by the first field seen for that number.
    auto& e = table[n];
    e.number = n;
    int v = 0;
    switch (m) {
      case '@':
        e.name = t.substr(0, 16);
        break;
      case '$':
        // A format number outside 0..80 falls back to format 0.
        e.format = ParseDecimalInteger(t, v) && v >= 0 && v <= 80 ? v : 0;
        break;
      case '[':
        e.access = ParseDecimalInteger(t, v) ? v : 2;
        break;
      default:
        break;
    }
  });
}

// errors.def: "number,text#" for each error.
void LoadErrorTexts(ConverterDescription& d) {
  // Text collects until ',' (the number, trimmed) or '#' (the text, untrimmed, cut to 16
  // characters); "5,Overheat#" stores errors[5] = "Overheat". Text after the last '#' is dropped.
  std::string collected;
  int number = 0;
  for (char c : d.errorText) {
    if (c == '#') {
      d.errors[number] = collected.substr(0, 16);
      collected.clear();
    } else if (c == ',') {
      if (!ParseDecimalInteger(Trimmed(collected), number)) number = 0;
      collected.clear();
    } else {
      collected += c;
    }
  }
}

// limits.txt: "number min max default" in raw counts for parameters the definitions name.
bool LoadLimits(const std::string& text, ConverterDescription& d, std::string& error) {
  for (const std::string& line : Lines(text)) {
    std::istringstream in(line);
    long number = 0, lo = 0, hi = 0, def = 0;
    if (line.empty() || line[0] == ';') continue;
    // Needs four integers with lo <= def <= hi; "12 0 100 50" gives parameter 12 the range 0..100
    // and default 50. Tokens after the fourth are ignored.
    if (!(in >> number >> lo >> hi >> def) || lo > hi || def < lo || def > hi) {
      error = "limits.txt: bad line \"" + line + "\"";
      return false;
    }
    // A limit for a parameter that parameters.def does not define fails the whole load.
    auto it = d.parameters.find(static_cast<int>(number));
    if (it == d.parameters.end()) {
      error = "limits.txt: no parameter " + std::to_string(number);
      return false;
    }
    it->second.minRaw = lo;
    it->second.maxRaw = hi;
    it->second.defaultRaw = def;
  }
  return true;
}

// signals.txt: "name signal [scale [shift]]", the live value of each named variable.
bool LoadSignals(const std::string& text, ConverterDescription& d, std::string& error) {
  for (const std::string& line : Lines(text)) {
    std::istringstream in(line);
    std::string name, signal;
    double scale = 1.0, shift = 0.0;
    if (line.empty() || line[0] == ';') continue;
    if (!(in >> name >> signal)) {
      error = "signals.txt: bad line \"" + line + "\"";
      return false;
    }
    in >> scale >> shift;
    // Every variable with this name gets the signal; a name that matches none is ignored.
    for (auto& [n, v] : d.variables)
      if (v.name == name) {
        v.signal = signal;
        v.scale = scale;
        v.shift = shift;
      }
  }
  return true;
}

// converter.txt: "KEY=value" lines for the versions and the information text.
void LoadInfo(const std::string& text, ConverterDescription& d) {
  for (const std::string& line : Lines(text)) {
    const auto eq = line.find('=');
    if (line.empty() || line[0] == ';' || eq == std::string::npos) continue;
    const std::string key = Trimmed(line.substr(0, eq));
    // Only the key is trimmed; the value keeps its blanks.
    const std::string value = line.substr(eq + 1);
    if (key == "VERSION")
      d.softwareVersion = value;
    else if (key == "CSW")
      d.cswVersion = value;
    else if (key == "TOOL")
      d.toolVersion = value;
    else if (key == "INFO")
      d.infoText += value + "\r\n";
  }
}

}  // namespace

std::string DefinitionPayload(const std::string& fileText) {
  std::string out;
  for (const std::string& line : Lines(fileText)) {
    // Only lines whose first character is ';' are dropped; indented ones stay.
    if (!line.empty() && line[0] == ';') continue;
    // Lines are joined with nothing between them, so a field may run on across a line break.
    out += line;
  }
  return out;
}

std::vector<std::pair<char, std::string>> DefinitionFields(const std::string& payload) {
  std::vector<std::pair<char, std::string>> fields;
  // Text before the first marker has marker 0 and is never stored.
  char marker = 0;
  std::string text;
  auto flush = [&] {
    // Empty fields are skipped: in "@#3" the '@' yields nothing.
    if (marker && !text.empty()) fields.emplace_back(marker, text);
    text.clear();
  };
  for (char c : payload) {
    if (c == '\0') continue;
    if (kMarkers.find(c) != std::string_view::npos) {
      flush();
      marker = c;
      continue;
    }
    // Spaces are kept only in names and units; tabs are always kept.
    if (c == ' ' && marker != '@' && marker != '^') continue;
    if (marker) text += c;
  }
  flush();
  return fields;
}

std::uint16_t PhysicalToRaw(const SimFormat& f, double physical) {
  // A zero factor is treated as 1 so the division stays finite.
  const double factor = f.factor == 0.0 ? 1.0 : f.factor;
  // Example: factor 0.1 and offset 0 turn 12.34 into 123.4, rounded to 123.
  double raw = std::round(physical / factor + f.offset);
  // Every value type other than 1 uses the signed range.
  const double lo = f.valueType == 1 ? 0.0 : -32768.0;
  const double hi = f.valueType == 1 ? 65535.0 : 32767.0;
  raw = std::fmin(std::fmax(raw, lo), hi);
  // Negative counts are stored in two's complement: -1 becomes 0xFFFF.
  return static_cast<std::uint16_t>(static_cast<long>(raw) & 0xFFFF);
}

double RawToPhysical(const SimFormat& f, std::uint16_t raw) {
  // The inverse of PhysicalToRaw: 0xFFFF reads as 65535 for value type 1 and as -1 otherwise.
  const double r = f.valueType == 1 ? static_cast<double>(raw)
                                    : static_cast<double>(static_cast<std::int16_t>(raw));
  return (r - f.offset) * f.factor;
}

std::filesystem::path DefaultDescriptionDirectory() {
  return FindShippedData("sim/formats.def") / "sim";
}

bool LoadConverterDescription(const std::filesystem::path& dir, ConverterDescription& out,
                              std::string& error) {
  std::string formats, parameters, variables, errors, limits, signals, info;
  // Short-circuits, so error names the first missing file and later files are not read.
  if (!ReadFile(dir / "formats.def", formats, error) ||
      !ReadFile(dir / "parameters.def", parameters, error) ||
      !ReadFile(dir / "variables.def", variables, error) ||
      !ReadFile(dir / "errors.def", errors, error) ||
      !ReadFile(dir / "limits.txt", limits, error) ||
      !ReadFile(dir / "signals.txt", signals, error) ||
      !ReadFile(dir / "converter.txt", info, error))
    return false;
  // Built aside, so that a description with a bad line leaves the caller's one as it was.
  ConverterDescription d;
  d.formatText = DefinitionPayload(formats);
  d.parameterText = DefinitionPayload(parameters);
  d.variableText = DefinitionPayload(variables);
  d.errorText = DefinitionPayload(errors);
  LoadFormats(d);
  // Variables are numbered 1..223 and parameters 1..600; fields for other numbers are dropped.
  LoadEntries(d.variableText, d.variables, 223);
  LoadEntries(d.parameterText, d.parameters, 600);
  LoadErrorTexts(d);
  // Either failure returns before out is assigned.
  if (!LoadLimits(limits, d, error) || !LoadSignals(signals, d, error)) return false;
  LoadInfo(info, d);
  out = std::move(d);
  return true;
}

}  // namespace durnax::sim
