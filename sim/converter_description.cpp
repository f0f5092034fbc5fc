#include "sim/converter_description.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data_directories.h"

namespace durnax::sim {
namespace {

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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool ToLong(const std::string& s, long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0';
}

bool ToDouble(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Walks a definition payload for one table; `store` gets (number, marker, text).
template <class Store>
void WalkDefinitions(const std::string& payload, Store store) {
  int number = 0;
  for (const auto& [marker, text] : DefinitionFields(payload)) {
    if (marker == '#') {
      long v = 0;
      number = ToLong(text, v) ? static_cast<int>(v) : 0;
      continue;
    }
    store(number, marker, text);
  }
}

}  // namespace

std::string DefinitionPayload(const std::string& fileText) {
  std::string out;
  for (const std::string& line : Lines(fileText)) {
    if (!line.empty() && line[0] == ';') continue;
    out += line;
  }
  return out;
}

std::vector<std::pair<char, std::string>> DefinitionFields(const std::string& payload) {
  std::vector<std::pair<char, std::string>> fields;
  char marker = 0;
  std::string text;
  auto flush = [&] {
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
    if (c == ' ' && marker != '@' && marker != '^') continue;
    if (marker) text += c;
  }
  flush();
  return fields;
}

std::uint16_t PhysicalToRaw(const SimFormat& f, double physical) {
  const double factor = f.factor == 0.0 ? 1.0 : f.factor;
  double raw = std::round(physical / factor + f.offset);
  const double lo = f.valueType == 1 ? 0.0 : -32768.0;
  const double hi = f.valueType == 1 ? 65535.0 : 32767.0;
  raw = std::fmin(std::fmax(raw, lo), hi);
  return static_cast<std::uint16_t>(static_cast<long>(raw) & 0xFFFF);
}

double RawToPhysical(const SimFormat& f, std::uint16_t raw) {
  const double r = f.valueType == 1 ? static_cast<double>(raw)
                                    : static_cast<double>(static_cast<std::int16_t>(raw));
  return (r - f.offset) * f.factor;
}

std::filesystem::path DefaultDescriptionDirectory() {
  return FindShippedData("sim/formats.def") / "sim";
}

bool LoadConverterDescription(const std::filesystem::path& dir, ConverterDescription& d,
                              std::string& error) {
  std::string formats, parameters, variables, errors, limits, signals, info;
  if (!ReadFile(dir / "formats.def", formats, error) ||
      !ReadFile(dir / "parameters.def", parameters, error) ||
      !ReadFile(dir / "variables.def", variables, error) ||
      !ReadFile(dir / "errors.def", errors, error) ||
      !ReadFile(dir / "limits.txt", limits, error) ||
      !ReadFile(dir / "signals.txt", signals, error) ||
      !ReadFile(dir / "converter.txt", info, error))
    return false;
  d = ConverterDescription{};
  d.formatText = DefinitionPayload(formats);
  d.parameterText = DefinitionPayload(parameters);
  d.variableText = DefinitionPayload(variables);
  d.errorText = DefinitionPayload(errors);

  WalkDefinitions(d.formatText, [&](int n, char m, const std::string& t) {
    if (n < 0 || n > 80) return;
    SimFormat& f = d.formats[n];
    double v = 0;
    long l = 0;
    switch (m) {
      case '^':
        f.unit = t.substr(0, 8);
        break;
      case '!':
        f.valueType = ToLong(t, l) ? static_cast<int>(l) : 0;
        break;
      case '*':
        f.factor = ToDouble(t, v) ? v : 1.0;
        break;
      case ':':
        f.factor = ToDouble(t, v) && v != 0.0 ? 1.0 / v : 1.0;
        break;
      case '&':
        f.offset = ToDouble(t, v) ? v : 0.0;
        break;
      default:
        break;
    }
  });
  auto walkEntries = [](const std::string& text, auto& table, int maxNumber) {
    WalkDefinitions(text, [&](int n, char m, const std::string& t) {
      if (n < 1 || n > maxNumber) return;
      auto& e = table[n];
      e.number = n;
      long l = 0;
      switch (m) {
        case '@':
          e.name = t.substr(0, 16);
          break;
        case '$':
          e.format = ToLong(t, l) && l >= 0 && l <= 80 ? static_cast<int>(l) : 0;
          break;
        case '[':
          e.access = ToLong(t, l) ? static_cast<int>(l) : 2;
          break;
        default:
          break;
      }
    });
  };
  walkEntries(d.variableText, d.variables, 223);
  walkEntries(d.parameterText, d.parameters, 600);

  // Error texts: "number,text#".
  {
    std::string collected;
    int number = 0;
    for (char c : d.errorText) {
      if (c == '#') {
        d.errors[number] = collected.substr(0, 16);
        collected.clear();
      } else if (c == ',') {
        long l = 0;
        number = ToLong(Trimmed(collected), l) ? static_cast<int>(l) : 0;
        collected.clear();
      } else {
        collected += c;
      }
    }
  }

  for (const std::string& line : Lines(limits)) {
    std::istringstream in(line);
    long number = 0, lo = 0, hi = 0, def = 0;
    if (line.empty() || line[0] == ';') continue;
    if (!(in >> number >> lo >> hi >> def) || lo > hi || def < lo || def > hi) {
      error = "limits.txt: bad line \"" + line + "\"";
      return false;
    }
    auto it = d.parameters.find(static_cast<int>(number));
    if (it == d.parameters.end()) {
      error = "limits.txt: no parameter " + std::to_string(number);
      return false;
    }
    it->second.minRaw = lo;
    it->second.maxRaw = hi;
    it->second.defaultRaw = def;
  }

  for (const std::string& line : Lines(signals)) {
    std::istringstream in(line);
    std::string name, signal;
    double scale = 1.0, shift = 0.0;
    if (line.empty() || line[0] == ';') continue;
    if (!(in >> name >> signal)) {
      error = "signals.txt: bad line \"" + line + "\"";
      return false;
    }
    in >> scale >> shift;
    for (auto& [n, v] : d.variables)
      if (v.name == name) {
        v.signal = signal;
        v.scale = scale;
        v.shift = shift;
      }
  }

  for (const std::string& line : Lines(info)) {
    const auto eq = line.find('=');
    if (line.empty() || line[0] == ';' || eq == std::string::npos) continue;
    const std::string key = Trimmed(line.substr(0, eq));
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
  return true;
}

}  // namespace durnax::sim
