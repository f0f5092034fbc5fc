#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace durnax {

// A byte from a host serial device read with PARMRK: `marked` when the kernel flagged it
// with a parity or framing error.
struct MarkedByte {
  std::uint8_t byte = 0;
  bool marked = false;
  bool operator==(const MarkedByte&) const = default;
};

// Undoes the kernel's PARMRK escaping of a byte stream: FF FF is a data byte FF, FF 00 x is
// the byte x received with an error (with mark parity: its ninth bit was 0, a frame header,
// or a framing error). An escape cut by the end of one read is completed by the next.
class ParmrkDecoder {
 public:
  void feed(const std::uint8_t* data, std::size_t size, std::vector<MarkedByte>& out);

 private:
  int pending_ = 0;  // bytes of an escape seen so far: 0, 1 (FF) or 2 (FF 00)
};

// Watches the received statuses for the signs of an adapter that does not carry the ninth
// bit: every byte marked (header after header, no data between), or thousands of bytes
// without a single mark. The converter's stream always alternates.
class NinthBitMonitor {
 public:
  static constexpr int kMarkedRun = 48;
  static constexpr int kUnmarkedRun = 4000;

  // Returns true once, when the line first looks wrong.
  bool observe(bool marked);
  bool suspect() const { return suspect_; }
  std::string text() const;

 private:
  int markedRun_ = 0;
  int unmarkedRun_ = 0;
  bool suspect_ = false;
  bool allMarked_ = false;
};

}  // namespace durnax
