#include "trace/trace_set.h"

#include "platform/bytes/little_endian.h"

namespace durnax {
namespace {

constexpr int kSlotBytes = 4;

// Every slot of the set in slot order, so that the layout is written down once.
template <typename Set, typename Visit>
void ForEachSlot(Set& s, Visit visit) {
  int k = 0;
  for (auto& v : s.channels) visit(k++, v);
  for (auto& v : s.spareAfterChannels) visit(k++, v);
  visit(k++, s.triggerLevel);
  visit(k++, s.triggerAmount);
  visit(k++, s.sampleTime);
  visit(k++, s.triggerMode);
  for (auto& v : s.spareAfterMode) visit(k++, v);
  visit(k++, s.channelCount);
  visit(k++, s.postTriggerSamples);
  visit(k++, s.converterTraceLength);
  for (auto& v : s.spareAtEnd) visit(k++, v);
}

}  // namespace

TraceSet DefaultTraceSet() {
  TraceSet s;
  // The first variable is shown on channel 1, so it is counted: a set of no channels that
  // shows one would record nothing, and reads back from the converter as a different set.
  s.channels[0] = 1;
  s.channelCount = 1;
  s.triggerAmount = 50;
  s.sampleTime = 1;
  return s;
}

std::array<std::uint8_t, TraceSet::kBytes> EncodeTraceSet(const TraceSet& set) {
  std::array<std::uint8_t, TraceSet::kBytes> b{};
  ForEachSlot(set, [&](int k, const std::int32_t& v) {
    PutU32(b.data() + kSlotBytes * k, static_cast<std::uint32_t>(v));
  });
  return b;
}

TraceSet DecodeTraceSet(const std::uint8_t* bytes) {
  TraceSet s;
  ForEachSlot(s, [&](int k, std::int32_t& v) { v = GetI32(bytes + kSlotBytes * k); });
  return s;
}

void RepairTraceSet(TraceSet& set) {
  for (auto& c : set.channels)
    if (c < 0 || c > TraceSet::kLastVariable) c = 0;
  if (set.triggerMode < 0 || set.triggerMode > kManualTrigger) set.triggerMode = kPositiveEdge;
  if (set.sampleTime == 0) set.sampleTime = 1;
}

}  // namespace durnax
