/*
 * Simulates the converter's side of the protocol. handle() sends each decoded command through a
 * table of member handlers, which append any reply to a wire frame; nextStreamFrame() produces one
 * variable frame per call, cycling through the variables. Parameters live in two copies: ram_,
 * which reads and writes use, and eeprom_, which holds what programming saved; eeprom_ also
 * carries the rendered error counters and error sequence. Variable values, memory reads and the
 * trace recorder all come from signals evaluated at the given time. A seeded generator decides the
 * injected checksum errors and dropped replies.
 */
#include "sim/converter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "protocol/commands.h"

namespace durnax::sim {
namespace {

// Error buffer contents of a converter that has seen some service.
constexpr std::pair<int, int> kInitialCounts[] = {{0, 3}, {3, 1}, {7, 4}, {12, 9}, {21, 2}};
// Copied into the first entries of errorRing_. kInitialCounts pairs a counter index with its
// starting count.
constexpr std::uint8_t kInitialRing[] = {12, 7, 12, 3, 21, 12};

// Controller load per interrupt level in per cent at rest.
constexpr double kBaseLoad[15] = {8.0, 22.0, 4.0, 3.0, 6.0, 5.0, 4.0, 3.0,
                                  2.0, 1.5,  2.5, 0.0, 0.0, 0.0, 0.0};
// At 625 counts per per cent, a full 100% is 62500 counts, which is the cap on the load total
// below.
constexpr double kLoadCountsPerPercent = 625.0;
// The controller resets its load maxima now and then, as a technician would after a change.
constexpr double kLoadMaxResetSeconds = 25.0;

// Builds a long reply's payload: the sub-command byte, then the text's characters with no
// terminator.
std::vector<std::uint8_t> TextBytes(std::uint8_t first, const std::string& text) {
  std::vector<std::uint8_t> out(text.size() + 1);
  out[0] = first;
  std::copy(text.begin(), text.end(), out.begin() + 1);
  return out;
}

// The information text lies in the bytes the tool reads, without a gap: a memory read with
// the length byte N answers N + 1 bytes, so block 0 (N = 0xFE) holds the first 255
// characters from 0x01FF00 and every block n from 1 on (N = 0xFF) the next 256, its whole
// page 0x020000 + 256 n. The text ends with 0xFF.
constexpr std::uint32_t kInfoFirstBlockBytes = 255;
constexpr std::uint32_t kInfoPageBytes = 256;
constexpr std::uint32_t kInfoPagesStart = 0x020000;
constexpr std::uint32_t kInfoPages = 64;

// The place in the text of the character at `address`; -1 for 0x01FFFF, which no block
// reads; nothing outside the text's blocks.
std::optional<std::int64_t> InfoTextIndex(std::uint32_t address) {
  const std::uint32_t start = Converter::kInfoTextAddress;
  if (address >= start && address < start + kInfoPageBytes) {
    const std::uint32_t offset = address - start;
    return offset < kInfoFirstBlockBytes ? std::int64_t{offset} : -1;
  }
  // Block n reads page kInfoPagesStart + 256 n, so text index 255 is block 1's first byte. Address
  // block1 + 10 is index 265, and the last page reaches index 16382.
  const std::uint32_t block1 = kInfoPagesStart + kInfoPageBytes;
  if (address >= block1 && address < kInfoPagesStart + kInfoPageBytes * kInfoPages)
    return std::int64_t{kInfoFirstBlockBytes} + (address - block1);
  return std::nullopt;
}

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

Converter::Converter(ConverterDescription description, const SimOptions& options, Micros start)
    : description_(std::move(description)),
      options_(options),
      start_(start),
      rng_(options.seed),
      recorder_([this](int v, Micros t) { return variableRaw(v, t); }) {
  handlers_[command::kWake] = &Converter::onWake;
  handlers_[command::kReadMemory] = &Converter::onReadMemory;
  handlers_[command::kErrorSequence] = &Converter::onErrorSequence;
  handlers_[command::kQuery] = &Converter::onQuery;
  handlers_[command::kFastList] = &Converter::onFastList;
  handlers_[command::kProgramEeprom] = &Converter::onProgramEeprom;
  handlers_[command::kClearErrors] = &Converter::onClearErrors;
  handlers_[command::kEepromStatus] = &Converter::onEepromStatus;
  handlers_[command::kTrace] = &Converter::onTrace;
  handlers_[command::kTraceSetting] = &Converter::onTraceSetting;
  handlers_[command::kReadEeprom] = &Converter::onReadEeprom;
  handlers_[command::kDefaults] = &Converter::onDefaults;
  handlers_[command::kStatistics] = &Converter::onStatisticsAndLoad;
  handlers_[command::kReadParameter] = &Converter::onReadParameter;
  handlers_[command::kReadAllParameters] = &Converter::onReadAllParameters;
  handlers_[command::kWriteParameter] = &Converter::onWriteParameter;

  // With silentStart the converter stays quiet until a wake command.
  transmitting_ = !options.silentStart;
  ignition_ = !options.ignitionOff;
  signals_.fill(Signal::Const);
  for (const auto& [n, v] : description_.variables) {
    // An unknown signal name falls back to Sine, and variables that are not described stay Const.
    signals_[n] = SignalByName(v.signal).value_or(Signal::Sine);
    streamOrder_.push_back(n);
  }
  // Unwritten EEPROM reads 0xFF. Parameter n's saved value is the little-endian word at bytes 2n
  // and 2n+1, and it starts equal to its RAM copy.
  eeprom_.assign(kEepromSize, 0xFF);
  for (const auto& [n, p] : description_.parameters) {
    ram_[n] = static_cast<std::uint16_t>(p.defaultRaw & 0xFFFF);
    eeprom_[2 * n] = static_cast<std::uint8_t>(ram_[n]);
    eeprom_[2 * n + 1] = static_cast<std::uint8_t>(ram_[n] >> 8);
  }
  for (auto [e, count] : kInitialCounts) errorCounters_[e] = static_cast<std::uint8_t>(count);
  std::copy(std::begin(kInitialRing), std::end(kInitialRing), errorRing_.begin());
  statisticsSince_ = start;
  statisticsBase_ = {2u * 3840u * 152u, 12345670u, 5555550u, 3086420u, 2222220u, 1234570u, 246910u};
  // renderEeprom copies the error counters and ring into their EEPROM blocks. It must run again
  // whenever they change.
  renderEeprom();
}

bool Converter::chance(double rate) {
  // A zero rate draws nothing from rng_, so it leaves the seeded sequence of later draws
  // unchanged.
  if (rate <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < rate;
}

std::uint16_t Converter::variableRaw(int n, Micros now) const {
  auto it = description_.variables.find(n);
  if (it == description_.variables.end()) return 0;
  const SimVariable& v = it->second;
  // The signal's value at this time is scaled by scale, moved by shift, then converted by the
  // variable's format to its raw word. A variable that is not described reads 0.
  const double physical = SignalValue(signals_[n], seconds(now)) * v.scale + v.shift;
  return PhysicalToRaw(description_.formats[v.format], physical);
}

std::uint16_t Converter::eepromParameter(int n) const {
  return static_cast<std::uint16_t>(eeprom_[2 * n] | (eeprom_[2 * n + 1] << 8));
}

void Converter::renderEeprom() {
  // Each block of the counter area holds 15 counters; its byte 15 repeats the next
  // block's byte 0.
  for (int k = 0; k < 18; ++k)
    for (int j = 0; j < 16; ++j) {
      // With e = 15k + j, both j = 15 and the next block's j = 0 read counter 15k + 15. Counter
      // numbers past 255 write 0.
      const int e = 15 * k + j;
      eeprom_[16 * (kErrorCounterBlock + k) + j] = e < 256 ? errorCounters_[e] : 0;
    }
  for (int i = 0; i < 15; ++i) eeprom_[16 * kErrorSequenceBlock + i] = errorRing_[i];
  // Byte 15 of the sequence block holds errorRingOldest_, which onErrorSequence also sends last.
  eeprom_[16 * kErrorSequenceBlock + 15] = errorRingOldest_;
}

std::uint8_t Converter::memoryByte(std::uint32_t address, Micros now) const {
  // Addresses are 24 bits, so a read running past 0xFFFFFF wraps to 0.
  address &= 0xFFFFFF;
  if (address >= kVariableArea && address < kVariableArea + 2 * 224) {
    // Each of variables 0..223 takes two bytes. The address's lowest bit picks the byte: set gives
    // the high byte.
    const std::uint16_t raw = variableRaw(static_cast<int>((address - kVariableArea) / 2), now);
    return static_cast<std::uint8_t>((address & 1) ? raw >> 8 : raw);
  }
  if (const auto index = InfoTextIndex(address)) {
    const std::string& text = description_.infoText;
    if (*index >= 0 && *index < static_cast<std::int64_t>(text.size()))
      return static_cast<std::uint8_t>(text[static_cast<std::size_t>(*index)]);
    // Past the end of the text, and at the byte no block reads, the area reads 0xFF.
    return 0xFF;
  }
  // Any other address gives a fixed byte: the top 8 bits of a multiplicative hash, so repeated
  // reads of an address agree.
  const std::uint32_t h = address * 2654435761u;
  return static_cast<std::uint8_t>(h >> 24);
}

void Converter::longReply(WireFrame& out, std::uint8_t h,
                          const std::vector<std::uint8_t>& payload) {
  // An injected checksum error passes a delta of 1..255 to AppendLongFrame, never the 0 that a
  // correct frame gets.
  const std::uint8_t delta =
      chance(options_.checksumErrorRate)
          ? static_cast<std::uint8_t>(1 + std::uniform_int_distribution<int>(0, 254)(rng_))
          : 0;
  AppendLongFrame(out, h, payload, delta);
}

void Converter::handle(const Command& c, Micros now, WireFrame& reply) {
  // Every decoded command is counted, including those a sleeping converter ignores.
  ++commandCounts_[c.code];
  // A converter asleep only listens for the wake command.
  if (!transmitting_ && c.code != command::kWake) return;
  const Handler h = handlers_[c.code];
  if (!h) return;
  const std::size_t before = reply.size();
  (this->*h)(c, now, reply);
  // A dropped reply removes only what this handler appended; bytes already in reply stay.
  if (reply.size() > before && chance(options_.dropReplyRate)) reply.resize(before);
}

void Converter::nextStreamFrame(Micros now, WireFrame& out) {
  if (fastMode_) {
    // The loop makes at most one pass over the slots. Empty or out-of-range entries are skipped,
    // and a list with no valid entry falls through to the normal stream.
    for (std::size_t tries = 0; tries < fastSlots_.size(); ++tries) {
      const std::uint8_t v = fastSlots_[streamPos_++ % fastSlots_.size()];
      if (v != 0 && v <= header::kLastVariable) {
        AppendVariableFrame(out, v, variableRaw(v, now));
        return;
      }
    }
  }
  // With no described variables the stream still runs, as variable 0 with raw value 0.
  if (streamOrder_.empty()) {
    AppendVariableFrame(out, 0, 0);
    return;
  }
  // streamPos_ is shared with fast mode, and it is reset whenever fast mode is switched.
  const int v = streamOrder_[streamPos_++ % streamOrder_.size()];
  AppendVariableFrame(out, static_cast<std::uint8_t>(v), variableRaw(v, now));
}

void Converter::onWake(const Command&, Micros, WireFrame&) {
  transmitting_ = true;
}

void Converter::onReadMemory(const Command& c, Micros now, WireFrame& out) {
  const std::uint32_t address = c.args[0] | (c.args[1] << 8) | (c.args[2] << 16);
  std::vector<std::uint8_t> bytes;
  // A read returns N + 1 bytes: N = 0 reads one byte, N = 0xFF reads 256.
  for (std::uint32_t i = 0; i <= c.args[3]; ++i) bytes.push_back(memoryByte(address + i, now));
  longReply(out, command::kReadMemory, bytes);
}

void Converter::onErrorSequence(const Command&, Micros, WireFrame& out) {
  std::vector<std::uint8_t> bytes(errorRing_.begin(), errorRing_.end());
  bytes.push_back(errorRingOldest_);
  longReply(out, command::kErrorSequence, bytes);
}

void Converter::onQuery(const Command& c, Micros now, WireFrame& out) {
  const std::uint8_t sub = c.args[0];
  const ConverterDescription& d = description_;
  switch (sub) {
    case command::kVariableDefinitions:
      longReply(out, command::kQuery, TextBytes(sub, d.variableText));
      break;
    case command::kVersion:
      longReply(out, command::kQuery, TextBytes(sub, d.softwareVersion));
      break;
    case command::kErrorDefinitions:
      longReply(out, command::kQuery, TextBytes(sub, d.errorText));
      break;
    case command::kCswVersion:
      longReply(out, command::kQuery, TextBytes(sub, d.cswVersion));
      break;
    case command::kToolVersion:
      longReply(out, command::kQuery, TextBytes(sub, d.toolVersion));
      break;
    case command::kFormatDefinitions:
      longReply(out, command::kQuery, TextBytes(sub, d.formatText));
      break;
    case command::kParameterDefinitions:
      longReply(out, command::kQuery, TextBytes(sub, d.parameterText));
      break;
    case command::kStatistic: {
      // Energy in 1/7680 kWh, then times in 0.1 s: operating, and the parts of it at zero
      // current and in the current ranges up to 100, 200, 300 and 400 A, which add up to it.
      static constexpr double kShare[7] = {1.07, 1.0, 0.45, 0.25, 0.18, 0.10, 0.02};
      // Microseconds divided by 1e5 give tenths of a second. After 60 s each value has grown by
      // 600 times its share: the operating time by 600 and the zero-current part by 270.
      const double tenths = static_cast<double>(now - statisticsSince_) / 1e5;
      std::vector<std::uint8_t> bytes{sub};
      for (int i = 0; i < 7; ++i) {
        const std::uint32_t v = statisticsBase_[i] + static_cast<std::uint32_t>(tenths * kShare[i]);
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
      }
      longReply(out, command::kQuery, bytes);
      break;
    }
    default:
      break;
  }
}

void Converter::onFastList(const Command& c, Micros, WireFrame&) {
  const std::uint8_t slot = c.args[0], value = c.args[1];
  if (slot == command::kFastListControl) {
    // Any value other than kFastListOn turns fast mode off, and either way the stream restarts at
    // position 0.
    fastMode_ = value == command::kFastListOn;
    streamPos_ = 0;
  } else if (slot < fastSlots_.size()) {
    fastSlots_[slot] = value;
  }
}

void Converter::onProgramEeprom(const Command&, Micros, WireFrame&) {
  // Without ignition nothing is saved. With ignition only the described parameters' RAM values are
  // written.
  if (!ignition_) return;
  for (const auto& [n, p] : description_.parameters) {
    eeprom_[2 * n] = static_cast<std::uint8_t>(ram_[n]);
    eeprom_[2 * n + 1] = static_cast<std::uint8_t>(ram_[n] >> 8);
  }
}

void Converter::onClearErrors(const Command&, Micros, WireFrame&) {
  if (!ignition_) return;
  errorCounters_.fill(0);
  errorRing_.fill(0);
  errorRingOldest_ = 0;
  renderEeprom();
}

void Converter::onEepromStatus(const Command&, Micros, WireFrame& out) {
  // The answer tells whether EEPROM may be written now: 0xAA with ignition, 0x50 without.
  AppendStatusFrame(out, ignition_ ? command::kEepromWritable : command::kIgnitionOff);
}

void Converter::onTrace(const Command& c, Micros now, WireFrame& out) {
  const std::uint8_t sub = c.args[0];
  if (sub >= command::kTraceFirstSetting && sub <= command::kTraceLastSetting) {
    std::vector<std::uint8_t> bytes{sub};
    const auto setting = recorder_.readSetting(sub);
    bytes.insert(bytes.end(), setting.begin(), setting.end());
    longReply(out, command::kTrace, bytes);
    return;
  }
  switch (sub) {
    case command::kTraceRunState:
      longReply(out, command::kTrace, {sub, recorder_.runState(now)});
      break;
    case command::kTraceData: {
      bool last = false;
      std::vector<std::uint8_t> bytes{sub};
      const auto block = recorder_.nextBlock(last);
      bytes.insert(bytes.end(), block.begin(), block.end());
      // The recording's last block goes out under kTraceEnd instead of kTrace's header.
      longReply(out, last ? header::kTraceEnd : command::kTrace, bytes);
      break;
    }
    case command::kTracePrepareRead:
      // Prepare, start and stop only change the recorder and send no reply.
      recorder_.prepareRead(now);
      break;
    case command::kTraceStart:
      recorder_.start(now);
      break;
    case command::kTraceStop:
      recorder_.stop(now);
      break;
    default:
      break;  // kTracePrepareWrite: the settings follow
  }
}

void Converter::onTraceSetting(const Command& c, Micros, WireFrame&) {
  recorder_.writeSetting(c.args[0], c.args[1], c.args[2]);
}

void Converter::onReadEeprom(const Command& c, Micros, WireFrame& out) {
  // Without ignition the block reads as 16 'Z' bytes.
  std::vector<std::uint8_t> bytes(16, 'Z');
  if (ignition_) {
    const std::size_t a = 16u * c.args[0];
    bytes.assign(eeprom_.begin() + a, eeprom_.begin() + a + 16);
  }
  longReply(out, command::kReadEeprom, bytes);
}

void Converter::onDefaults(const Command& c, Micros, WireFrame&) {
  // Only the key byte resets the values. The defaults go to RAM, and EEPROM keeps its values until
  // the next programming.
  if (c.args[0] != command::kDefaultsKey) return;
  for (const auto& [n, p] : description_.parameters)
    ram_[n] = static_cast<std::uint16_t>(p.defaultRaw & 0xFFFF);
}

void Converter::onStatisticsAndLoad(const Command& c, Micros now, WireFrame& out) {
  if (c.args[0] == command::kClearStatistic) {
    // Clearing zeroes the bases and restarts the clock, so the values grow again from 0; no reply
    // is sent.
    statisticsBase_.fill(0);
    statisticsSince_ = now;
    return;
  }
  if (c.args[0] != command::kControllerLoad) return;
  const double s = seconds(now);
  const double torque = std::fabs(SignalValue(Signal::TorqueActual, s));
  std::array<std::uint16_t, 16> actual{};
  double sum = 0.0;
  for (int i = 0; i < 15; ++i) {
    // Each level varies by 12% around its rest load, at its own rate and phase.
    double pct = kBaseLoad[i] * (1.0 + 0.12 * std::sin(s * (0.7 + 0.31 * i) + i));
    // Short bursts now and then (a sharp power of a sine), so that the maxima stand clear
    // of the current loads.
    pct += kBaseLoad[i] * 0.5 * std::pow(std::max(0.0, std::sin(s * (2.3 + 0.17 * i) + 3 * i)), 16);
    if (i == 1) pct += torque * 0.02;
    if (i == 10) pct += 1.5;  // this very query
    actual[i] = static_cast<std::uint16_t>(std::max(0.0, pct) * kLoadCountsPerPercent);
    sum += actual[i];
  }
  // Entry 15 is the total of the 15 levels, capped at 62500 counts, which is 100%.
  actual[15] = static_cast<std::uint16_t>(std::min(sum, 62500.0));
  const auto period = static_cast<long>(s / kLoadMaxResetSeconds);
  // Maxima are zeroed whenever now enters a new 25 s period, before this query's values are folded
  // in.
  if (period != loadMaxPeriod_) {
    loadMax_.fill(0);
    loadMaxPeriod_ = period;
  }
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 16; ++i) {
    loadMax_[i] = std::max(loadMax_[i], actual[i]);
    PutWord(bytes, actual[i]);
  }
  for (int i = 0; i < 16; ++i) PutWord(bytes, loadMax_[i]);
  longReply(out, command::kStatistics, bytes);
}

void Converter::onReadParameter(const Command& c, Micros, WireFrame& out) {
  const int n = c.args[0] | (c.args[1] << 8);
  // Any number 1..600 gets a reply, whether it is described or not.
  if (n < 1 || n > 600) return;
  AppendParameterFrame(out, static_cast<std::uint16_t>(n), ram_[n]);
}

void Converter::onReadAllParameters(const Command&, Micros, WireFrame& out) {
  for (const auto& [n, p] : description_.parameters)
    AppendParameterFrame(out, static_cast<std::uint16_t>(n), ram_[n]);
}

void Converter::onWriteParameter(const Command& c, Micros, WireFrame&) {
  const int n = c.args[0] | (c.args[1] << 8);
  auto it = description_.parameters.find(n);
  if (it == description_.parameters.end()) return;
  const std::uint16_t raw = static_cast<std::uint16_t>(c.args[2] | (c.args[3] << 8));
  const SimParameter& p = it->second;
  // A format value type of 1 reads the word as unsigned, and any other type reads it as signed:
  // raw 0xFFFF is 65535 or -1 before the range check.
  const long value = description_.formats[p.format].valueType == 1
                         ? static_cast<long>(raw)
                         : static_cast<long>(static_cast<std::int16_t>(raw));
  if (value < p.minRaw || value > p.maxRaw) return;  // refused: the read-back shows the old value
  const auto& refused = options_.refusedWrites;
  if (std::find(refused.begin(), refused.end(), n) != refused.end()) return;
  // Only RAM changes and no reply is sent; kProgramEeprom saves the value to EEPROM.
  ram_[n] = raw;
}

}  // namespace durnax::sim
