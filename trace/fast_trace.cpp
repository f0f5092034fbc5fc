#include "trace/fast_trace.h"

#include <algorithm>
#include <cstdint>

#include "link/converter_queries.h"
#include "link/transactions.h"
#include "platform/bytes/little_endian.h"
#include "platform/real6/number_format.h"
#include "protocol/commands.h"
#include "trace/slow_trace.h"
#include "trace/trace_context.h"
#include "trace/trace_ring.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace durnax {
namespace {

constexpr int kStoppedState = 1;
constexpr int kReadingBoxColumn = 40;
constexpr int kReadingBoxRow = 16;
constexpr int kMillisColumn = 48;
// The most a converter can hold: 65535 samples of ten channels. A converter that goes on
// sending beyond it never ends its recording; the reading ends there as incomplete.
constexpr std::int64_t kMostValues = 65535 * TraceSet::kChannels;

void SendTraceCommand(TraceContext& d, std::uint8_t sub) {
  SetCommand(d, command::kTrace, {sub});
  SendOnly(d);
}

// Writes the values of the recording into the ring, a full ring at a time into the store.
class RecordingReader {
 public:
  RecordingReader(TraceContext& d, const TraceSet& set)
      : d_(d),
        set_(set),
        count_(std::clamp<std::int32_t>(set.channelCount, 1, TraceSet::kChannels)),
        step_(static_cast<std::uint32_t>(static_cast<std::uint16_t>(set.sampleTime)) * 10) {}

  // The data bytes 1..last of a block, two to a value; an odd last byte is dropped.
  void Block(const std::vector<std::uint8_t>& reply, int last) {
    for (int k = 1; k < last; k += 2) {
      d_.link.TraceRing[i_] =
          TraceRecord{static_cast<std::uint16_t>(set_.channels[j_]), GetI16(reply.data() + k), t_};
      ++i_;
      ++values_;
      if (++j_ >= count_) {
        j_ = 0;
        t_ += step_;
      }
      if (i_ == kTraceRingSize) {
        i_ = 0;
        d_.link.ringFirstHalfFull = d_.link.ringSecondHalfFull = true;
        FlushTraceRing(d_);
        WriteAt(d_, kMillisColumn, kReadingBoxRow, IntText(t_ / 10, 5));
      }
    }
  }

  // The half the last value lies in, filled up with empty records, goes to the store too.
  void Finish() {
    if (i_ == 0) return;
    const int end = i_ < kTraceRingHalf ? kTraceRingHalf : kTraceRingSize;
    std::fill(d_.link.TraceRing.begin() + i_, d_.link.TraceRing.begin() + end, TraceRecord{});
    d_.link.ringFirstHalfFull = true;
    d_.link.ringSecondHalfFull = end == kTraceRingSize;
    FlushTraceRing(d_);
  }

  bool Overlong() const { return values_ > kMostValues; }

 private:
  TraceContext& d_;
  const TraceSet& set_;
  const int count_;
  const std::uint32_t step_;
  int i_ = 0;  // ring place, apart from TraceRingIndex
  int j_ = 0;  // channel
  std::uint32_t t_ = 0;
  std::int64_t values_ = 0;
};

}  // namespace

void StartStopFastTrace(TraceContext& d) {
  // Asked as the run state query asks, so that an older reply in the buffer never decides.
  int state = 0;
  if (!ReadRunState(d, state)) return;
  SendTraceCommand(d, state == kStoppedState ? command::kTraceStart : command::kTraceStop);
}

void ReadFastTraceData(TraceContext& d, const TraceSet& set) {
  if (TellNoTraceStore(d)) return;
  d.config.CaptureFlag = false;
  d.trace.slow.slowTraceState = kSlowStopped;
  SendTraceCommand(d, command::kTraceStop);
  SendTraceCommand(d, command::kTracePrepareRead);
  ClearTraceStore(d);
  d.link.header234Seen = false;

  RecordingReader reader(d, set);
  SetCommand(d, command::kTrace, {command::kTraceData});
  OpenMessageBox(d, kReadingBoxColumn, kReadingBoxRow, "Reading recorded data:        ms", "Info",
                 "");
  do {
    Transact(d, false, "");
    // A failed exchange leaves the previous block in the buffer: it is not taken twice.
    if (!d.link.transactionFailed && ReplyChecksumOk(d) &&
        d.config.receiveBuffer[0] == command::kTraceData)
      reader.Block(d.config.receiveBuffer, d.link.receiveLength);
  } while (!d.link.header234Seen && !d.link.transactionFailed && !reader.Overlong());
  reader.Finish();
  CloseWindow(d);
  if (!d.link.header234Seen) {
    Beep(d);
    ShowWarning(d, kFastTraceIncomplete, true);
  }
}

}  // namespace durnax
