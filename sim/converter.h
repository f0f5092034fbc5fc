#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/pc/clock.h"
#include "sim/command_decoder.h"
#include "sim/converter_description.h"
#include "sim/drive_model.h"
#include "sim/fast_trace_recorder.h"
#include "sim/sim_options.h"
#include "sim/wire.h"

namespace durnax::sim {

// The simulated drive converter: its variables following the drive model, its parameters
// in RAM and in an EEPROM image, its error buffers, statistics, controller load and fast
// trace recorder, and what it answers to each command. Times are microseconds on the
// line's clock; `start` is when the converter was switched on.
//
// Replies carry the command's code as their header (long frames 0xE0, 0xE1, 0xE2, 0xE9, 0xEB,
// 0xEE; the last block of a fast trace recording 0xEA = 234), the status frame header 232,
// and parameter frames 252..255. Every long reply ends with a checksum byte that makes the
// sum of its bytes 0; a memory read of length byte N returns N + 1 bytes.
class Converter {
 public:
  Converter(ConverterDescription description, const SimOptions& options, Micros start);

  // A command that arrived complete at `now`; appends the reply (nothing for commands
  // without one, or when a reply is dropped as a fault).
  void handle(const Command& command, Micros now, WireFrame& reply);
  // The next frame of the continuous stream: every variable in turn, or only those of the
  // fast-send list while it is on.
  void nextStreamFrame(Micros now, WireFrame& out);

  bool transmitting() const { return transmitting_; }
  bool ignition() const { return ignition_; }
  void setIgnition(bool on) { ignition_ = on; }
  void setSoftwareVersion(const std::string& v) { description_.softwareVersion = v; }
  const std::string& softwareVersion() const { return description_.softwareVersion; }
  void setInfoText(const std::string& t) { description_.infoText = t; }

  // Raw value of variable n at `now`.
  std::uint16_t variableRaw(int n, Micros now) const;
  std::uint16_t parameterValue(int n) const { return ram_.at(n); }
  // How many commands with this code arrived complete, answered or not.
  std::uint32_t commandCount(std::uint8_t code) const { return commandCounts_[code]; }
  std::uint16_t eepromParameter(int n) const;
  std::uint8_t errorCounter(int e) const { return errorCounters_.at(e); }
  std::uint8_t memoryByte(std::uint32_t address, Micros now) const;
  const ConverterDescription& description() const { return description_; }

  SimOptions& options() { return options_; }
  std::mt19937& random() { return rng_; }
  bool chance(double rate);

  static constexpr std::uint32_t kInfoTextAddress = 0x01FF00;
  static constexpr std::uint32_t kVariableArea = 0xFA00;
  static constexpr std::size_t kEepromSize = 4096;
  static constexpr int kErrorCounterBlock = 101;  // blocks 101..118 ('e'..'v')
  static constexpr int kErrorSequenceBlock = 120;

 private:
  using Handler = void (Converter::*)(const Command&, Micros, WireFrame&);

  double seconds(Micros now) const { return static_cast<double>(now - start_) / 1e6; }
  void longReply(WireFrame& out, std::uint8_t header, const std::vector<std::uint8_t>& payload);
  void renderEeprom();

  void onWake(const Command&, Micros, WireFrame&);
  void onReadMemory(const Command&, Micros, WireFrame&);
  void onErrorSequence(const Command&, Micros, WireFrame&);
  void onQuery(const Command&, Micros, WireFrame&);
  void onFastList(const Command&, Micros, WireFrame&);
  void onProgramEeprom(const Command&, Micros, WireFrame&);
  void onClearErrors(const Command&, Micros, WireFrame&);
  void onEepromStatus(const Command&, Micros, WireFrame&);
  void onTrace(const Command&, Micros, WireFrame&);
  void onTraceSetting(const Command&, Micros, WireFrame&);
  void onReadEeprom(const Command&, Micros, WireFrame&);
  void onDefaults(const Command&, Micros, WireFrame&);
  void onStatisticsAndLoad(const Command&, Micros, WireFrame&);
  void onReadParameter(const Command&, Micros, WireFrame&);
  void onReadAllParameters(const Command&, Micros, WireFrame&);
  void onWriteParameter(const Command&, Micros, WireFrame&);

  ConverterDescription description_;
  SimOptions options_;
  Micros start_;
  std::mt19937 rng_;
  std::array<Handler, 256> handlers_{};
  std::array<std::uint32_t, 256> commandCounts_{};
  std::array<Signal, 224> signals_{};

  bool transmitting_ = true;
  bool ignition_ = true;
  bool fastMode_ = false;
  std::array<std::uint8_t, 10> fastSlots_{};
  std::size_t streamPos_ = 0;
  std::vector<int> streamOrder_;

  std::array<std::uint16_t, 601> ram_{};
  std::vector<std::uint8_t> eeprom_;
  std::array<std::uint8_t, 256> errorCounters_{};
  std::array<std::uint8_t, 15> errorRing_{};
  std::uint8_t errorRingOldest_ = 0;
  Micros statisticsSince_ = 0;
  std::array<std::uint32_t, 7> statisticsBase_{};
  std::array<std::uint16_t, 16> loadMax_{};
  // The maxima are reset at the start of every period of kLoadMaxResetSeconds.
  long loadMaxPeriod_ = 0;
  FastTraceRecorder recorder_;
};

}  // namespace durnax::sim
