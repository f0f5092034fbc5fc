/*
 * Converts a pane to and from its 74-byte scale-file record, and builds the default time template.
 * The record holds three 32-bit times from byte 0 and six 6-byte Real6 values from byte 12. Then
 * come two 16-bit rows at 48, the mode and unit bytes at 52 and 53, and startPage at 54. Four
 * curve numbers start at 58 and four curveBits at 66.
 */
#include "diagram/diagram_pane.h"

#include "platform/bytes/little_endian.h"

namespace durnax {

// The caller must provide kPaneRecordBytes of room. Slot 0 of curves and curveBits is never
// written.
void EncodePane(const DiagramPane& pane, std::uint8_t* out) {
  PutU32(out + 0, static_cast<std::uint32_t>(pane.timeStart));
  PutU32(out + 4, static_cast<std::uint32_t>(pane.timeEnd));
  PutU32(out + 8, static_cast<std::uint32_t>(pane.timeStep));
  pane.yMax.store(out + 12);
  pane.yMin.store(out + 18);
  pane.yStep.store(out + 24);
  pane.xMin.store(out + 30);
  pane.xMax.store(out + 36);
  pane.xStep.store(out + 42);
  PutU16(out + 48, static_cast<std::uint16_t>(pane.top));
  PutU16(out + 50, static_cast<std::uint16_t>(pane.bottom));
  out[52] = pane.paneMode;
  out[53] = pane.timeUnit;
  PutU32(out + 54, pane.startPage);
  for (int c = 1; c <= 4; ++c) {
    PutU16(out + 58 + 2 * (c - 1), static_cast<std::uint16_t>(pane.curves[c]));
    PutU16(out + 66 + 2 * (c - 1), pane.curveBits[c]);
  }
}

// Times, rows and curve numbers are read back as signed values, matching DiagramPane's fields. No
// field is range-checked here.
DiagramPane DecodePane(const std::uint8_t* in) {
  DiagramPane p;
  p.timeStart = GetI32(in + 0);
  p.timeEnd = GetI32(in + 4);
  p.timeStep = GetI32(in + 8);
  p.yMax = Real6::FromBytes(in + 12);
  p.yMin = Real6::FromBytes(in + 18);
  p.yStep = Real6::FromBytes(in + 24);
  p.xMin = Real6::FromBytes(in + 30);
  p.xMax = Real6::FromBytes(in + 36);
  p.xStep = Real6::FromBytes(in + 42);
  p.top = GetI16(in + 48);
  p.bottom = GetI16(in + 50);
  p.paneMode = in[52];
  p.timeUnit = in[53];
  p.startPage = GetU32(in + 54);
  for (int c = 1; c <= 4; ++c) {
    p.curves[c] = GetI16(in + 58 + 2 * (c - 1));
    p.curveBits[c] = GetU16(in + 66 + 2 * (c - 1));
  }
  return p;
}

// paneMode and timeUnit stay 0, meaning over time in ms. Every curve stays 0, so no curve is
// defined.
DiagramPane DefaultPane() {
  DiagramPane p;
  p.timeStart = 0;
  p.timeEnd = 20;
  p.timeStep = 1;
  p.yMax = 400;
  p.yMin = 0;
  p.yStep = 50;
  p.xMin = 0;
  p.xMax = 400;
  p.xStep = 20;
  p.top = 20;
  p.bottom = 459;
  return p;
}

}  // namespace durnax
