#pragma once
#include <array>
#include <cstdint>

#include "platform/bytes/little_endian.h"

namespace durnax {

// One recorded variable value: the variable number, the raw value just received and the
// trace clock at its reception (0.1 ms).
struct TraceRecord {
  static constexpr int kBytes = 8;
  std::uint16_t variable = 0;
  std::int16_t value = 0;
  std::uint32_t time = 0;
  bool operator==(const TraceRecord&) const = default;
};

// The ring the receive handler fills while capturing: two halves of 1024 records that the
// slow trace moves into the trace store when they are full.
constexpr int kTraceRingSize = 2048;
constexpr int kTraceRingHalf = 1024;

// The record's 8 bytes as stored: number, value, time, each low byte first.
inline std::array<std::uint8_t, TraceRecord::kBytes> EncodeTraceRecord(const TraceRecord& r) {
  std::array<std::uint8_t, TraceRecord::kBytes> b{};
  PutU16(b.data(), r.variable);
  PutU16(b.data() + 2, static_cast<std::uint16_t>(r.value));
  PutU32(b.data() + 4, r.time);
  return b;
}

inline TraceRecord DecodeTraceRecord(const std::uint8_t* p) {
  // One 64-bit read taken apart: pages of the store are decoded a million records at a time.
  const std::uint64_t w = GetU64(p);
  return TraceRecord{static_cast<std::uint16_t>(w), static_cast<std::int16_t>(w >> 16),
                     static_cast<std::uint32_t>(w >> 32)};
}

}  // namespace durnax
