#include "trace/fast_trace_settings.h"

#include <cmath>
#include <cstdint>

#include "link/commands.h"
#include "link/transactions.h"
#include "platform/little_endian.h"
#include "platform/real6.h"
#include "trace/trace_context.h"

namespace durnax {
namespace {

constexpr std::uint8_t kLastSetting = 7;

// The bytes after byte 0 that the reply to a setting must hold.
int SettingBytes(std::uint8_t setting, const TraceSet& set) {
  switch (setting) {
    case 1:
    case 4:
      return 1;
    case 2:
      return set.channelCount;
    default:
      return 2;
  }
}

// Applies one reply by the setting its byte 0 names; any other byte 0 changes nothing. A
// reply too short for its setting would leave the buffer's older bytes in the set: false.
bool ApplySettingReply(const std::vector<std::uint8_t>& reply, int lastByte, TraceSet& set) {
  if (reply[0] >= 1 && reply[0] <= kLastSetting && lastByte < SettingBytes(reply[0], set))
    return false;
  const std::uint16_t word = GetU16(reply.data() + 1);
  switch (reply[0]) {
    case 1:
      set.channelCount = reply[1] % (TraceSet::kChannels + 1);
      break;
    case 2:
      set.channels.fill(0);
      for (int j = 0; j < set.channelCount; ++j) set.channels[j] = reply[j + 1];
      break;
    case 3:
      set.sampleTime = word;
      break;
    case 4:
      set.triggerMode = (reply[1] >> 1) % 3;
      break;
    case 5:
      set.triggerLevel = static_cast<std::int16_t>(word);
      break;
    case 6:
      set.postTriggerSamples = word;
      break;
    case 7:
      set.converterTraceLength = word;
      // A converter that reports no buffer has no share before the trigger to compute; the
      // share stays as it was rather than coming out of a division by zero.
      if (word != 0) {
        const Real6 share =
            Real6(set.converterTraceLength - set.postTriggerSamples) * Real6(100) / Real6(word);
        set.triggerAmount = static_cast<std::int32_t>(std::trunc(share.toDouble()));
      }
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

bool ReadFastTraceSet(TraceContext& d, TraceSet& set, bool compare) {
  const TraceSet before = set;
  bool failed = false;
  for (std::uint8_t n = 1; n <= kLastSetting && !failed; ++n) {
    SetCommand(d, command::kTrace, {n});
    Transact(d, false, "");
    failed = d.link.transactionFailed || !ReplyChecksumOk(d) ||
             !ApplySettingReply(d.config.receiveBuffer, d.link.receiveLength, set);
  }
  if (failed) set = before;
  if (compare) {
    const bool differs = !(set == before);
    set = before;
    return differs;
  }
  return failed;
}

}  // namespace durnax
