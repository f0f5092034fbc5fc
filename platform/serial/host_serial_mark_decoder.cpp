/*
 * Turns the kernel's PARMRK stream into bytes with a marked flag. An unfinished escape is carried
 * in pending_ from one feed to the next. Runs of marked and unmarked bytes are counted to spot an
 * adapter that loses the ninth bit.
 */
#include "platform/serial/host_serial_mark_decoder.h"

namespace durnax {

void ParmrkDecoder::feed(const std::uint8_t* data, std::size_t size, std::vector<MarkedByte>& out) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    switch (pending_) {
      case 0:
        if (b == 0xFF) {
          pending_ = 1;
        } else {
          out.push_back({b, false});
        }
        break;
      case 1:
        if (b == 0xFF) {
          out.push_back({0xFF, false});
          pending_ = 0;
        } else if (b == 0x00) {
          pending_ = 2;
        } else {
          // Not an escape the kernel makes; keep both bytes as data.
          out.push_back({0xFF, false});
          out.push_back({b, false});
          pending_ = 0;
        }
        break;
      default:
        // Third byte of FF 00 x is x itself, flagged; e.g. FF 00 41 gives {0x41, marked}.
        out.push_back({b, true});
        pending_ = 0;
        break;
    }
  }
}

bool NinthBitMonitor::observe(bool marked) {
  if (marked) {
    unmarkedRun_ = 0;
    ++markedRun_;
  } else {
    markedRun_ = 0;
    ++unmarkedRun_;
  }
  // suspect_ latches, so the warning is returned only once while the runs keep counting.
  if (suspect_) return false;
  if (markedRun_ >= kMarkedRun || unmarkedRun_ >= kUnmarkedRun) {
    suspect_ = true;
    allMarked_ = markedRun_ >= kMarkedRun;
    return true;
  }
  return false;
}

std::string NinthBitMonitor::text() const {
  if (!suspect_) return {};
  return allMarked_ ? "Serial adapter marks every byte as a header: it cannot carry the ninth bit"
                    : "No frame headers received: the serial adapter may ignore mark parity";
}

}  // namespace durnax
