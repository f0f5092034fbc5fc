#include "trace/fast_trace_settings.h"

#include <cmath>
#include <cstdint>

#include "config/configuration.h"
#include "link/transactions.h"
#include "platform/bytes/little_endian.h"
#include "platform/real6/real6.h"
#include "protocol/commands.h"
#include "trace/trace_context.h"

namespace durnax {
namespace {

constexpr std::uint8_t kLastSetting = 7;
constexpr std::uint8_t kBufferLengthSetting = 7;

void SendSetting(TraceContext& d, std::uint8_t n, std::uint8_t low, std::uint8_t high) {
  SetCommand(d, command::kTraceSetting, {n, low, high});
  SendOnly(d);
}

void SendSetting(TraceContext& d, std::uint8_t n, std::int32_t value) {
  SendSetting(d, n, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8));
}

// The mode byte: the trigger mode and, in bit 0, whether the trigger variable counts without
// sign. A format that is no number at all counts as signed, so that the mode survives.
std::int32_t ModeByte(const TraceContext& d, const TraceSet& set) {
  const bool isUnsigned =
      VariableFormat(d.config, static_cast<std::uint8_t>(set.channels[0])).valueType == 1;
  return set.triggerMode * 2 + (isUnsigned ? 1 : 0);
}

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
      // A converter that reports no buffer records nothing before the trigger.
      set.triggerAmount = 0;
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

bool WriteFastTraceSet(TraceContext& d, TraceSet& set) {
  SetCommand(d, command::kTrace, {command::kTraceStop});
  SendOnly(d);
  SetCommand(d, command::kTrace, {command::kTracePrepareWrite});
  SendOnly(d);
  SendSetting(d, 1, set.channelCount);
  for (int j = 0; j < TraceSet::kChannels; ++j)
    SendSetting(d, 2, static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(set.channels[j]));
  SendSetting(d, 3, set.sampleTime);
  SendSetting(d, 4, ModeByte(d, set));
  SendSetting(d, 5, set.triggerLevel);

  SetCommand(d, command::kTrace, {kBufferLengthSetting});
  Transact(d, false, "");
  set.converterTraceLength = 1;
  // Another reply, or one without its two bytes, would give a length made of older bytes.
  if (d.link.transactionFailed || !ReplyChecksumOk(d) ||
      d.config.receiveBuffer[0] != kBufferLengthSetting || d.link.receiveLength < 2)
    return false;
  set.converterTraceLength = GetU16(d.config.receiveBuffer.data() + 1);
  // A buffer of length 0 gives 0 samples after the trigger; nothing is divided by it.
  set.postTriggerSamples = static_cast<std::int32_t>(std::int64_t{100 - set.triggerAmount} *
                                                     set.converterTraceLength / 100);
  SendSetting(d, 6, set.postTriggerSamples);
  return true;
}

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
