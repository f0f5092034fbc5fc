/*
 * Converts the variable, parameter and format records to and from their fixed file layouts, sets a
 * Configuration to its start-up state and keeps the state derived from its tables: the
 * alphabetical variable order and each variable's instrument scale. InitConfiguration empties the
 * tables through the Reset functions before calling ComputeInstrumentScale, so the scales come
 * from the reset definitions. The status indicator is saved and restored through a stack of eight
 * entries.
 */
#include "config/configuration.h"

#include <algorithm>
#include <utility>

#include "platform/bytes/little_endian.h"
#include "platform/bytes/text_field.h"
#include "ui/conversions.h"

namespace durnax {

namespace {

// A text field takes a length byte plus its characters, so a variable's 16-character name fills
// bytes 0..16 and its format index follows at 17.
constexpr int kNameChars = 16;
constexpr int kUnitChars = 8;
// Full deflection of an instrument in drawing units.
constexpr int kInstrumentDeflection = 135;

Real6 GetReal(const std::uint8_t* p) {
  return Real6::FromBytes(p);
}

}  // namespace

// Reals take six bytes each, hence 24, 30 and 36; the last ends at byte 41, filling the 42 bytes.
// Byte 19 is written as 0 and skipped on reading.
std::array<std::uint8_t, VariableDef::kBytes> EncodeVariableDef(const VariableDef& v) {
  std::array<std::uint8_t, VariableDef::kBytes> b{};
  PutText(&b[0], v.name, kNameChars);
  b[17] = v.formatIndex;
  b[18] = v.accessLevel;
  b[19] = 0;
  b[20] = v.instrA;
  b[21] = v.instrD;
  b[22] = v.instrB;
  b[23] = v.sendFast;
  v.scaleMin.store(&b[24]);
  v.scaleMax.store(&b[30]);
  v.scaleStep.store(&b[36]);
  return b;
}

VariableDef DecodeVariableDef(const std::uint8_t* p) {
  VariableDef v;
  v.name = GetText(p, kNameChars);
  v.formatIndex = p[17];
  v.accessLevel = p[18];
  v.instrA = p[20];
  v.instrD = p[21];
  v.instrB = p[22];
  v.sendFast = p[23];
  v.scaleMin = GetReal(p + 24);
  v.scaleMax = GetReal(p + 30);
  v.scaleStep = GetReal(p + 36);
  return v;
}

// The value's two bytes come first, so the name's field spans bytes 2..18, and format and access
// level end the record at 19 and 20. valueRead is not written, so a decoded record keeps its
// default false.
std::array<std::uint8_t, ParameterDef::kBytes> EncodeParameterDef(const ParameterDef& p) {
  std::array<std::uint8_t, ParameterDef::kBytes> b{};
  PutU16(&b[0], p.value);
  PutText(&b[2], p.name, kNameChars);
  b[19] = p.formatIndex;
  b[20] = p.accessLevel;
  return b;
}

ParameterDef DecodeParameterDef(const std::uint8_t* p) {
  ParameterDef d;
  d.value = GetU16(p);
  d.name = GetText(p + 2, kNameChars);
  d.formatIndex = p[19];
  d.accessLevel = p[20];
  return d;
}

// Four reals at 0, 6, 12 and 18, two 16-bit numbers at 24 and 26, then the unit's length byte and
// 8 characters at 28..36: 37 bytes.
std::array<std::uint8_t, FormatDef::kBytes> EncodeFormatDef(const FormatDef& f) {
  std::array<std::uint8_t, FormatDef::kBytes> b{};
  f.factor.store(&b[0]);
  f.offset.store(&b[6]);
  f.defaultScaleMax.store(&b[12]);
  f.defaultStep.store(&b[18]);
  PutU16(&b[24], static_cast<std::uint16_t>(f.valueType));
  PutU16(&b[26], static_cast<std::uint16_t>(f.decimals));
  PutText(&b[28], f.unit, kUnitChars);
  return b;
}

FormatDef DecodeFormatDef(const std::uint8_t* p) {
  FormatDef f;
  f.factor = GetReal(p);
  f.offset = GetReal(p + 6);
  f.defaultScaleMax = GetReal(p + 12);
  f.defaultStep = GetReal(p + 18);
  f.valueType = GetI16(p + 24);
  f.decimals = GetI16(p + 26);
  f.unit = GetText(p + 28, kUnitChars);
  return f;
}

void InitConfiguration(Configuration& c) {
  c.userLevel = 0;
  c.transmissionState = 2;
  c.linkSilent = true;
  c.resyncPending = true;
  c.sendFastMode = false;
  c.CaptureFlag = true;
  c.errorCodeVariable = 0;

  c.projectName = "DEFAULT";
  c.configName = "NoConfig";
  c.configIncomplete = false;
  c.configRetryPause = 0;
  c.configRetryDue = 0;
  c.traceFileName = "TRACE";
  c.docuFileName.clear();
  c.toolVersionText.clear();
  c.cswVersionText.clear();

  c.statusIndicator = StatusIndicator{1, 55, 25};
  c.statusIndicatorDepth = 0;

  ResetVariableDefs(c);
  ResetParameterDefs(c);
  ResetFormatDefs(c);
  c.errorTexts[0].clear();
  // Until a file supplies texts, error 7 shows as "7"; entry 0 is the spare entry and stays empty.
  for (int n = 1; n <= 255; ++n) {
    c.errorTexts[n] = std::to_string(n);
    c.errorCounters[n] = 0;
  }
  c.variableOrder.clear();
  ComputeInstrumentScale(c);

  c.receiveBuffer.assign(Configuration::kReceiveBufferBytes, 0);
}

void ResetVariableDefs(Configuration& c) {
  c.variableDefs.fill(VariableDef{});
  std::fill_n(c.variableValues.begin(), Configuration::kVariables, std::int16_t{0});
  std::fill_n(c.valueReceived.begin(), Configuration::kVariables, false);
}

void ResetParameterDefs(Configuration& c) {
  c.parameterDefs.fill(ParameterDef{});
}

void ResetFormatDefs(Configuration& c) {
  c.formatDefs.fill(FormatDef{});
}

void SortVariables(Configuration& c) {
  std::vector<std::uint8_t> order;
  std::vector<std::string> keys;
  for (int n = 0; n < Configuration::kVariables; ++n) {
    // Unnamed slots are left out, so the order's size is the count of named variables; with 224
    // variables every index fits a byte.
    if (c.variableDefs[n].name.empty()) continue;
    order.push_back(static_cast<std::uint8_t>(n));
    keys.push_back(UpperText(c.variableDefs[n].name));
  }
  // Adjacent swaps only when the left key is strictly greater: equal names keep their
  // numeric order. std::string compares its bytes as unsigned values.
  bool swapped = true;
  // Example: variables 2 "a", 3 "b", 7 "A" give keys A, B, A; one swap yields 2, 7, 3, and a pass
  // without swaps ends the loop.
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      if (keys[i] > keys[i + 1]) {
        std::swap(keys[i], keys[i + 1]);
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
  }
  c.variableOrder = std::move(order);
}

void ComputeInstrumentScale(Configuration& c) {
  // Starts at 1: the spare variable 0 gets no scale. A variable whose minimum equals its maximum
  // keeps its earlier scale.
  for (int i = 1; i < Configuration::kVariables; ++i) {
    const VariableDef& v = c.variableDefs[i];
    const Real6 span = v.scaleMax - v.scaleMin;
    if (span.isZero()) continue;
    // A format number from a damaged file maps to the spare format.
    const FormatDef& f = VariableFormat(c, i);
    // A format with factor 0 has no zero count: the variable keeps its earlier scale, as
    // with an empty span, instead of the program stopping on a division by zero.
    if (f.factor.isZero()) continue;
    InstrumentScale& s = c.instrumentScale[i];
    // Example: factor 2, offset 0, scale -100..100: span 200 gives 2 * 135 / 200 = 1.35 units per
    // count, and the zero count is 0 + -100 / 2 = -50, shown as -50.
    s.unitsPerCount = f.factor * kInstrumentDeflection / span;
    s.zeroCount = f.offset + v.scaleMin / f.factor;
    const Real6& zero = s.zeroCount;
    // A zero count outside ±32767 would not fit 16 bits; such a variable shows 0.
    c.shownValues[i] =
        (zero > -32767 && zero < 32767) ? static_cast<std::int16_t>(RoundToLong(zero)) : 0;
  }
}

bool VariableNamed(const Configuration& c, int v) {
  return v >= 0 && v < Configuration::kVariables && !c.variableDefs[v].name.empty();
}

bool VariableVisible(const Configuration& c, int v) {
  // Levels 0 and 1 see every named variable; from level 2 on, only those with a non-zero access
  // level.
  return VariableNamed(c, v) && (c.userLevel < 2 || c.variableDefs[v].accessLevel != 0);
}

const FormatDef& VariableFormat(const Configuration& c, int v) {
  return c.formatDefs[c.variableDefs[v].formatIndex];
}

void StopConfigRetry(Configuration& c) {
  // With no retry waiting nothing changes; otherwise resyncPending is cleared only while the link
  // is not silent.
  if (c.configRetryPause == 0) return;
  c.configRetryPause = 0;
  if (!c.linkSilent) c.resyncPending = false;
}

void PushStatusIndicator(Configuration& c, std::uint8_t mode, std::uint8_t column,
                         std::uint8_t row) {
  // With all eight slots taken the push does nothing: the current indicator stays and the depth is
  // not raised.
  if (c.statusIndicatorDepth >= static_cast<int>(c.statusIndicatorStack.size())) return;
  c.statusIndicatorStack[c.statusIndicatorDepth] = c.statusIndicator;
  ++c.statusIndicatorDepth;
  c.statusIndicator = StatusIndicator{mode, column, row};
}

void PopStatusIndicator(Configuration& c) {
  if (c.statusIndicatorDepth <= 0) return;
  --c.statusIndicatorDepth;
  c.statusIndicator = c.statusIndicatorStack[c.statusIndicatorDepth];
}

std::string HeaderText(const Configuration& c) {
  // Example: project PUMP, version V12.34 not completely read: "Project: <PUMP>    SW: <V12.34?>".
  return "Project: <" + c.projectName + ">    SW: <" + c.configName +
         (c.configIncomplete ? "?" : "") + ">";
}

}  // namespace durnax
